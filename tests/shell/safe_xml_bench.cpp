// Figures, not a test: the worst documents the XML guard admits, at several sizes, through
// the guard and JUCE's parser as the panel reads them, and the window settings through
// their check and the framework. Each time is the best of three; a cost that grows
// linearly with the size shows as a steady time per MiB.
#include "shell/SafeXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
std::string Fill (const std::string& head, const std::string& unit, const std::string& tail, std::size_t size)
{
    std::string text = head;
    text.reserve (size);
    while (text.size() + unit.size() + tail.size() <= size)
        text += unit;
    return text + tail;
}

/** An attribute value of `pattern` repeated up to the cap on values with references. */
std::string ValueAtTheCap (const std::string& pattern)
{
    std::string value;
    while (value.size() + pattern.size() <= safe_xml::kMaxReferencedValueBytes)
        value += pattern;
    return value;
}

struct Shape
{
    const char* what;
    std::function<std::string (std::size_t)> make;
    bool settings = false; // read as the window settings
};

std::vector<Shape> Shapes()
{
    std::string names;
    for (std::size_t i = 0; i < safe_xml::kMaxAttributeNames; ++i)
        names += " " + std::string (safe_xml::kMaxNameBytes - 8, 'n') + std::to_string (10000000 + i) + "=''";

    return {
        { "values at the cap, one reference each 5 bytes (&amp;)",
          [] (std::size_t size) { return Fill ("<r>", "<a v=\"" + ValueAtTheCap ("&amp;") + "\"/>", "</r>", size); } },
        { "values at the cap, a reference after 2 bytes (ab&#1;)",
          [] (std::size_t size) { return Fill ("<r>", "<a v=\"" + ValueAtTheCap ("ab&#1;") + "\"/>", "</r>", size); } },
        { "values at the cap, characters beyond ASCII (&#20013;)",
          [] (std::size_t size) { return Fill ("<r>", "<a v=\"" + ValueAtTheCap ("&#20013;") + "\"/>", "</r>", size); } },
        { "many small parts, up to the cap",
          [] (std::size_t size) {
              // As many parts as the cap allows at this size, each as small as it can be.
              const auto unit = std::max<std::size_t> (size / (safe_xml::kMaxParts / 2), 10);
              return Fill ("<r>", "<a b=\"" + std::string (unit - 9, 'x') + "\"/>", "</r>", size);
          } },
        { "nested to the limit, again and again",
          [] (std::size_t size) {
              // Two parts a level; the attributes grow with the size to stay within the cap.
              const auto levels = (std::size_t) safe_xml::kMaxDepth - 1;
              const auto nests = safe_xml::kMaxParts * 9 / 10 / (2 * levels);
              const auto units = std::max<std::size_t> (size / nests, 20 * levels) / levels;
              std::string nested;
              for (std::size_t i = 0; i < levels; ++i)
                  nested = "<a b='" + std::string (units - 12, 'x') + "'>" + nested + "</a>";
              return Fill ("<r>", nested, "</r>", size);
          } },
        { "text with references", [] (std::size_t size) { return Fill ("<r>", "ab&amp;&#20013;", "</r>", size); } },
        { "attribute names of the longest length, as many as allowed",
          [names] (std::size_t size) { return Fill ("<r>", "<a" + names + "/>", "</r>", size); } },
        { "window settings: values at the parts cap, long and with references",
          [] (std::size_t size) {
              const auto values = safe_xml::kMaxSettingsParts / 3 - 1;
              const auto each = size / values;
              std::string text = "<PROPERTIES>";
              for (std::size_t i = 0; i < values; ++i)
              {
                  const auto name = "k" + std::to_string (i);
                  text += i % 2 == 0 ? "<VALUE name=\"" + name + "\" val=\"" + ValueAtTheCap ("ab&#1;") + "\"/>"
                                     : "<VALUE name=\"" + name + "\" val=\"" + std::string (each > 40 ? each - 40 : 1, 'x') + "\"/>";
              }
              return text + "</PROPERTIES>";
          },
          true },
    };
}

double Seconds (const std::function<void()>& work)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min (best, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
} // namespace

int main()
{
    juce::TemporaryFile holder;
    const auto settingsFile = holder.getFile();

    double worst16 = 0;
    for (const auto& shape : Shapes())
    {
        std::printf ("%s\n", shape.what);
        double firstPerMiB = 0;
        for (std::size_t mib : { 1u, 2u, 4u, 8u, 16u })
        {
            const auto text = shape.make (mib << 20);
            if (text.size() > safe_xml::kMaxBytes
                || safe_xml::WhyRefused (text.data(), text.size(), true, shape.settings ? safe_xml::kMaxSettingsParts : safe_xml::kMaxParts)
                       != nullptr)
            {
                std::printf ("  %2zu MiB: refused (%s)\n", mib, safe_xml::WhyRefused (text.data(), text.size()));
                continue;
            }
            const auto seconds = Seconds ([&] {
                if (shape.settings)
                {
                    settingsFile.replaceWithData (text.data(), text.size());
                    DropRefusedSettingsFile (settingsFile);
                    juce::PropertiesFile::Options options;
                    options.doNotSave = true;
                    options.millisecondsBeforeSaving = -1;
                    juce::PropertiesFile settings (settingsFile, options);
                    if (! settingsFile.existsAsFile() || settings.getAllProperties().size() == 0)
                        std::printf ("  (not read)\n");
                }
                else if (ParseXmlSafely (juce::String::fromUTF8 (text.data(), (int) text.size())) == nullptr)
                {
                    std::printf ("  (not read)\n");
                }
            });
            const auto perMiB = seconds * 1000.0 / (double) text.size() * (1 << 20);
            if (firstPerMiB == 0)
                firstPerMiB = perMiB;
            std::printf ("  %2zu MiB: %8.1f ms, %6.1f ms per MiB (%.2f x the 1 MiB figure)\n",
                         mib,
                         seconds * 1000.0,
                         perMiB,
                         perMiB / firstPerMiB);
            if (mib == 16)
                worst16 = std::max (worst16, seconds);
        }
    }
    std::printf ("worst 16 MiB document: %.0f ms\n", worst16 * 1000.0);
    return 0;
}
