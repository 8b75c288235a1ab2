/*
 * Declares the drawing routine for each kind of picture and renderPicture, which picks among them
 * by kind. Routines that take a language draw text in that language; the others draw only shapes.
 * Each routine expects the Graphics to cover a picture of the spec's size.
 */
#pragma once

#include "pictures/PictureManifest.h"

#include <juce_graphics/juce_graphics.h>

// One routine per kind of picture; each fills a picture of the size the manifest gives.
void drawStatusLine (juce::Graphics&, const pictures::PictureSpec&, int language);
void drawDevice (juce::Graphics&, const pictures::PictureSpec&);
void drawBattery (juce::Graphics&, const pictures::PictureSpec&);
void drawWireless (juce::Graphics&, const pictures::PictureSpec&, int language);
void drawCaptionButton (juce::Graphics&, const pictures::PictureSpec&, int language);
void drawIconButton (juce::Graphics&, const pictures::PictureSpec&, int language);
void drawSwatch (juce::Graphics&, const pictures::PictureSpec&, int language);
void drawToggle (juce::Graphics&, const pictures::PictureSpec&);
void drawSpeaker (juce::Graphics&, const pictures::PictureSpec&);
void drawTrack (juce::Graphics&, const pictures::PictureSpec&);
void drawThumb (juce::Graphics&, const pictures::PictureSpec&);
void drawComboFace (juce::Graphics&, const pictures::PictureSpec&);
void drawTileFace (juce::Graphics&, const pictures::PictureSpec&);
void drawWideSwitch (juce::Graphics&, const pictures::PictureSpec&);

// The title bar and the three backgrounds take the language too, like the captioned controls.
void drawTitleBar (juce::Graphics&, const pictures::PictureSpec&, int language);
void drawPanelBackground (juce::Graphics&, const pictures::PictureSpec&, int language);
void drawStripBackground (juce::Graphics&, const pictures::PictureSpec&, int language);
void drawPageBackground (juce::Graphics&, const pictures::PictureSpec&, int language);

/** Draws the picture; the image has the size the manifest gives. */
juce::Image renderPicture (const pictures::PictureSpec&, int language);
