// Converts a WAV file to AAC in MPEG-4 through the panel's save path, for the export
// benchmark: aac_export_tool <in.wav> <out.m4a>; with --bitrate <in.wav> it prints the
// bit rate the encoder layer chooses for that file.
#include "recorder/EncodeToMp3.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc == 3 && juce::String (argv[1]) == "--bitrate")
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (juce::File (argv[2]).createInputStream().release(), true));

        if (reader == nullptr)
            return 1;

        std::cout << platform::AacBitRateFor (reader->sampleRate, (int) reader->numChannels) << std::endl;
        return 0;
    }

    if (argc != 3)
    {
        std::cerr << "usage: aac_export_tool <in.wav> <out.m4a> | --bitrate <in.wav>" << std::endl;
        return 2;
    }

    encodeToMp3 encoder;
    encoder.setFiles (argv[1], argv[2]);
    return encoder.encode() == 0 ? 0 : 1;
}
