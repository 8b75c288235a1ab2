// libFuzzer target: the XML guard in front of JUCE's parser. Whatever the guard lets
// through goes to the parser, which must finish on it without a memory error, deep
// recursion or unbounded growth; the guard must also agree with itself on the same text
// as bytes and as a JUCE string.
#include "shell/SafeXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto* why = safe_xml::WhyRefused (bytes, size);

    const auto text = juce::String::fromUTF8 (bytes, (int) size);
    const auto root = ParseXmlSafely (text, "fuzzed document");

    // Text that is valid UTF-8 without a zero byte reaches the parser unchanged, so a
    // document the bytes check refuses must be refused as a string too.
    if (why != nullptr && std::memchr (bytes, 0, size) == nullptr && juce::CharPointer_UTF8::isValidString (bytes, (int) size)
        && root != nullptr)
        std::abort();
    return 0;
}
