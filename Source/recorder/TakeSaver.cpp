/*
 * Saves the last take under the name from the save dialog and picks the alert for the result.
 * SaveTake routes the name through RouteSave, then either copies the FLAC through
 * platform::ReplaceFileWithCopy or encodes the WAV with an encodeToMp3 built from the given
 * factory. A successful save into the wav folder is logged. SaveAlertText maps each outcome to an
 * icon, title and message in English or Chinese.
 */
#include "recorder/TakeSaver.h"
#include "platform/AtomicFile.h"

namespace
{
// A file saved into the wav folder is lost when the next take empties that folder.
void WarnIfInWavFolder (const juce::File& target, const juce::File& wavFolder)
{
    // A default File stands for no wav folder, so nothing is checked then.
    if (wavFolder != juce::File() && target.isAChildOf (wavFolder))
        juce::Logger::writeToLog ("Saved take " + target.getFullPathName() + " is in the recording folder, which the next record empties");
}
} // namespace

bool CopyTakeFlac (const juce::File& flac, const juce::File& target)
{
    if (! flac.existsAsFile())
        return false;

    // Same path: the file already holds the take, so no temporary file is made.
    if (flac == target)
        return true;

    RemoveInterruptedSaves (target.getParentDirectory());

    // Every write checked, flushed to the disk and the size compared before the copy takes
    // the target's place: a full disk fails the save and keeps the file it would replace.
    const auto result = platform::ReplaceFileWithCopy (target, flac, SaveTemporaryPrefix (target));

    if (result.failed())
        juce::Logger::writeToLog ("Saving " + target.getFullPathName() + " failed: " + result.getErrorMessage());

    return result.wasOk();
}

SaveOutcome SaveTake (const juce::String& chosenPath, const TakeFiles& take, const encodeToMp3::EncoderFactory& encoderFactory)
{
    const auto route = RouteSave (chosenPath);
    const juce::File target (route.destination);

    if (route.kind == SaveRoute::Kind::copyFlac)
    {
        if (! CopyTakeFlac (take.flac, target))
            return SaveOutcome::flacCopyFailed;

        WarnIfInWavFolder (target, take.wavFolder);
        return SaveOutcome::saved;
    }

    // Chosen up front, so that both a refusal and an encoder error get the alert that matches how
    // the name was formed.
    const auto failed = route.aacAppended ? SaveOutcome::aacFailedAppended : SaveOutcome::aacFailedNamed;

    // isSymbolicLink also counts a link whose target is gone. For example, "take" becomes
    // "take.aac", and an existing "take.aac" is left as it was.
    if (route.aacAppended && (target.exists() || target.isSymbolicLink()))
    {
        juce::Logger::writeToLog ("Not saving over " + target.getFullPathName()
                                  + ": the name was completed with .aac and that file exists");
        return failed;
    }

    encodeToMp3 encoder (encoderFactory);
    encoder.setFiles (take.wav.getFullPathName(), target.getFullPathName());

    // Any nonzero result from encode counts as a failure.
    if (encoder.encode() != 0)
        return failed;

    WarnIfInWavFolder (target, take.wavFolder);
    return SaveOutcome::saved;
}

AlertText SaveAlertText (SaveOutcome outcome, int language)
{
    // Any language flag other than 1 gives the Chinese text.
    const bool english = language == 1;
    const auto text = [] (const char* utf8) { return juce::String::fromUTF8 (utf8); };
    // Both AAC failure outcomes share this English message.
    const auto aacEnglish = text ("Failed to save AAC file. Your system may have missing system files. You can save "
                                  "in FLAC format instead (add the .flac suffix to the filename)");

    switch (outcome)
    {
        case SaveOutcome::saved:
            return { juce::MessageBoxIconType::InfoIcon,
                     english ? text ("Tip") : text ("消息"),
                     english ? text ("Save succeeded!") : text ("保存成功!") };
        case SaveOutcome::aacFailedNamed:
            return { juce::MessageBoxIconType::WarningIcon,
                     english ? text ("Error") : text ("错误"),
                     english ? aacEnglish
                             : text ("保存aac文件失败，您的系统可能存在系统文件缺失。您可以选择保存为Flac格式（文件名加上.flac后缀") };
        case SaveOutcome::aacFailedAppended:
            return { juce::MessageBoxIconType::WarningIcon,
                     english ? text ("Error") : text ("错误"),
                     english ? aacEnglish
                             : text ("保存aac文件失败，您的系统可能存在系统文件缺失。您可以选择保存为Flac格式(文件名加上.flac后缀)") };
        // flacCopyFailed falls through to the generic failure alert below, which also covers any
        // value outside the enum.
        case SaveOutcome::flacCopyFailed:
            break;
    }

    return { juce::MessageBoxIconType::WarningIcon,
             english ? text ("Tip") : text ("消息"),
             english ? text ("Save failed!") : text ("保存失败!") };
}
