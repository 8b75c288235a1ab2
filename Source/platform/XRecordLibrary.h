#pragma once
// The RECORD client functions of libXtst, opened through a table of typed pointers rather
// than linked: only the global hot keys use them, so a system without libXtst still runs
// the panel, without hot keys, and says why in the effect log.

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <vector>

namespace platform
{
// Every libXtst function the panel calls, in the order the hot-key log names them.
#define PANEL_XRECORD_FUNCTIONS(X) \
    X (XRecordQueryVersion)        \
    X (XRecordAllocRange)          \
    X (XRecordCreateContext)       \
    X (XRecordEnableContextAsync)  \
    X (XRecordProcessReplies)      \
    X (XRecordDisableContext)      \
    X (XRecordFreeContext)         \
    X (XRecordFreeData)

class XRecordLibrary
{
public:
    /** Opens the library of that name and looks up every function; kept open for the
        object's life. */
    explicit XRecordLibrary (const juce::String& soname);

    /** One lookup: the function's name and, when it was not found, the loader's reason. */
    struct Lookup
    {
        const char* name;
        juce::String error;
    };

    /** The lookups in the table's order. */
    const std::vector<Lookup>& lookups() const { return found; }

    /** Every function was found. */
    bool isComplete() const { return complete; }

#define PANEL_XRECORD_POINTER(name) decltype (&::name) name = nullptr;
    PANEL_XRECORD_FUNCTIONS (PANEL_XRECORD_POINTER)
#undef PANEL_XRECORD_POINTER

private:
    juce::DynamicLibrary library;
    std::vector<Lookup> found;
    bool complete = false;

    JUCE_DECLARE_NON_COPYABLE (XRecordLibrary)
};

/** The process's libXtst ("libXtst.so.6"), opened on the first call. A missing library
    writes one line to JUCE's log. */
const XRecordLibrary& GetXRecordLibrary();
} // namespace platform
