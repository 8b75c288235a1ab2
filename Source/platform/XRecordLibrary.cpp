#include "platform/XRecordLibrary.h"

#include <dlfcn.h>

namespace platform
{
namespace
{
// The loader's text for the last failed open or lookup on this thread.
juce::String LoaderError()
{
    const char* text = dlerror();
    return text != nullptr ? juce::String (text) : juce::String ("unknown error");
}
} // namespace

XRecordLibrary::XRecordLibrary (const juce::String& soname)
{
    const bool opened = library.open (soname);
    const auto openError = opened ? juce::String() : LoaderError();

    complete = opened;
    const auto find = [&] (const char* name) -> void* {
        void* symbol = opened ? library.getFunction (name) : nullptr;
        found.push_back ({ name, symbol != nullptr ? juce::String() : opened ? LoaderError() : openError });
        complete = complete && symbol != nullptr;
        return symbol;
    };
#define PANEL_XRECORD_RESOLVE(name) name = reinterpret_cast<decltype (name)> (find (#name));
    PANEL_XRECORD_FUNCTIONS (PANEL_XRECORD_RESOLVE)
#undef PANEL_XRECORD_RESOLVE
}

const XRecordLibrary& GetXRecordLibrary()
{
    static const XRecordLibrary library ("libXtst.so.6");
    static const bool reported = [] {
        for (const auto& lookup : library.lookups())
            if (lookup.error.isNotEmpty())
            {
                juce::Logger::writeToLog ("Global hot keys are unavailable: " + lookup.error);
                break;
            }
        return true;
    }();
    juce::ignoreUnused (reported);
    return library;
}
} // namespace platform
