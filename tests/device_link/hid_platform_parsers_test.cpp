// The pure helpers of the Linux HID layer, on real-looking descriptor bytes and
// uevent texts.
#include "platform/HidManager.h"
#include "platform/HidReportDescriptor.h"
#include "platform/HidUevent.h"
#include "platform/HidrawDevice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace hid;

namespace
{
// One named descriptor and the top-level usage pages expected from it, in descriptor order.
struct DescriptorCase
{
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<int> expectedPages;
};

// The microphone's vendor interface: one application collection on page 0x8C
// with a 64-byte input and a 64-byte output report.
const std::vector<std::uint8_t> kMicrophoneVendorInterface { 0x05, 0x8C, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x03, 0x15, 0x00, 0x26,
                                                             0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x09, 0x04, 0x15,
                                                             0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x91, 0x02, 0xC0 };

// The same microphone's audio-control interface: consumer page volume keys.
const std::vector<std::uint8_t> kConsumerControl { 0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x25, 0x01, 0x09, 0xE9, 0x09, 0xEA,
                                                   0x09, 0xE2, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x95, 0x05, 0x81, 0x03, 0xC0 };
} // namespace

TEST (HidReportDescriptor, FindsTheTopLevelPagesInOrder)
{
    // Two whole descriptors laid end to end, giving two top-level collections.
    auto consumerThenVendor = kConsumerControl;
    consumerThenVendor.insert (consumerThenVendor.end(), kMicrophoneVendorInterface.begin(), kMicrophoneVendorInterface.end());

    // These use standard HID item encoding. The low two bits of a prefix give the data size (3
    // means four bytes), and data is little-endian, so 0x06 0x00 0xFF is page 0xFF00. 0xA1 0x01
    // opens an application collection and 0xA1 0x02 a logical one. In the long item, 0xFE is
    // followed by a size of 2 and a tag of 0x10, so the next two bytes, A1 01, are its data and
    // not a collection. In the extended usage, 0x0B carries 0x008C0001, whose high half, 0x8C, is
    // the page. A 0x06 with only one byte left cannot be read.
    const std::vector<DescriptorCase> cases {
        { "microphone vendor interface", kMicrophoneVendorInterface, { 0x8C } },
        { "consumer control only", kConsumerControl, { 0x0C } },
        { "consumer first, then 0x8C", consumerThenVendor, { 0x0C, 0x8C } },
        { "vendor-defined page in two bytes", { 0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0xC0 }, { 0xFF00 } },
        { "page 0x8C in two bytes", { 0x06, 0x8C, 0x00, 0x09, 0x01, 0xA1, 0x01, 0xC0 }, { 0x8C } },
        { "page in four bytes", { 0x07, 0x8C, 0x00, 0x00, 0x00, 0x09, 0x01, 0xA1, 0x01, 0xC0 }, { 0x8C } },
        // A nested collection on another page is not a top-level one.
        { "0x8C with a nested consumer collection",
          { 0x05, 0x8C, 0x09, 0x01, 0xA1, 0x01, 0x05, 0x0C, 0x09, 0x01, 0xA1, 0x02, 0xC0, 0xC0 },
          { 0x8C } },
        // After the nested collection the global page is still 0x0C for the next top-level one.
        { "page left over from a nested collection",
          { 0x05, 0x8C, 0x09, 0x01, 0xA1, 0x01, 0x05, 0x0C, 0xA1, 0x02, 0xC0, 0xC0, 0xA1, 0x01, 0xC0 },
          { 0x8C, 0x0C } },
        { "long item stepped over", { 0xFE, 0x02, 0x10, 0xA1, 0x01, 0x05, 0x8C, 0x09, 0x01, 0xA1, 0x01, 0xC0 }, { 0x8C } },
        // A four-byte Usage names its own page for the collection.
        { "extended usage names the page", { 0x05, 0x01, 0x0B, 0x01, 0x00, 0x8C, 0x00, 0xA1, 0x01, 0xC0 }, { 0x8C } },
        { "truncated item ends the walk", { 0x05, 0x8C, 0xA1, 0x01, 0xC0, 0x06, 0x0C }, { 0x8C } },
        { "truncated long item ends the walk", { 0x05, 0x8C, 0xA1, 0x01, 0xC0, 0xFE }, { 0x8C } },
        { "no collection", { 0x05, 0x8C, 0x09, 0x01 }, {} },
        { "empty", {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto pages = parseHidReportDescriptor (c.bytes);
        EXPECT_EQ (pages.topLevelPages, c.expectedPages) << c.name;
        // primaryPage is the first top-level page, or 0 when there is none.
        EXPECT_EQ (pages.primaryPage(), c.expectedPages.empty() ? 0 : c.expectedPages.front()) << c.name;
    }
}

// A null pointer gives no pages even when a nonzero length is passed.
TEST (HidReportDescriptor, NullBytesGiveNoPages) { EXPECT_TRUE (parseHidReportDescriptor (nullptr, 10).topLevelPages.empty()); }

TEST (HidUevent, ReadsIdentityFromAHidDeviceUevent)
{
    const char* uevent = "DRIVER=hid-generic\n"
                         "HID_ID=0003:00000416:000012ED\n"
                         "HID_NAME=Olvanq Wireless Microphone\n"
                         "HID_PHYS=usb-0000:00:14.0-2/input3\n"
                         "HID_UNIQ=\n"
                         "MODALIAS=hid:b0003g0001v00000416p000012ED\n";

    const auto properties = parseUeventText (uevent);
    EXPECT_EQ (properties.at ("HID_NAME"), "Olvanq Wireless Microphone");
    // A key with an empty value is still stored, as an empty string.
    EXPECT_EQ (properties.at ("HID_UNIQ"), "");

    const auto identity = hidIdentityFromUevent (uevent);
    ASSERT_TRUE (identity.has_value());
    // HID_ID is bus:vendor:product in hex; "0003" gives bus 3.
    EXPECT_EQ (identity->bus, 3);
    EXPECT_EQ (identity->vendorId, 0x0416);
    EXPECT_EQ (identity->productId, 0x12ED);
}

TEST (HidUevent, ParsesHidIdForms)
{
    struct Case
    {
        const char* text;
        bool valid;
        int vendor, product;
    };
    // Lowercase hex, a trailing carriage return and short fields are accepted. Eight-digit fields
    // keep only their low 16 bits: FFFF0416 gives 0x0416 and 000112E5 gives 0x12E5. A missing or
    // empty field, a non-hex digit, or a twelve-digit field is rejected.
    const Case cases[] {
        { "0003:00000416:000012E5", true, 0x0416, 0x12E5 },
        { "0003:00000416:000012ed", true, 0x0416, 0x12ED },
        { "0003:0416:12E5\r", true, 0x0416, 0x12E5 },
        // The kernel's fields are 32 bits; USB ids are only 16.
        { "0003:FFFF0416:000112E5", true, 0x0416, 0x12E5 },
        { "0003:00000416", false, 0, 0 },
        { "0003:0000041G:000012E5", false, 0, 0 },
        { "0003::000012E5", false, 0, 0 },
        { "0003:000000000416:12E5", false, 0, 0 },
        { "", false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto identity = parseHidId (c.text);
        // ASSERT ends the loop at the first case whose validity differs, before the ids are read.
        ASSERT_EQ (identity.has_value(), c.valid) << c.text;
        if (c.valid)
        {
            EXPECT_EQ (identity->vendorId, c.vendor) << c.text;
            EXPECT_EQ (identity->productId, c.product) << c.text;
        }
    }
}

TEST (HidUevent, SkipsLinesWithoutAKeyAndLetTheLastKeyWin)
{
    // "garbage" has no '=' and "=novalue" has an empty key, so both are dropped. HID_ID appears
    // twice, ending in \r\n and then at the end of the text, and the later value replaces the
    // earlier one.
    const auto properties = parseUeventText ("garbage\n=novalue\nHID_ID=1:2:3\r\nHID_ID=0003:00000416:000012E5");
    EXPECT_EQ (properties.size(), 1u);
    EXPECT_EQ (properties.at ("HID_ID"), "0003:00000416:000012E5");
    // Without an HID_ID line no identity can be formed.
    EXPECT_FALSE (hidIdentityFromUevent ("DRIVER=hid-generic\n").has_value());
}

TEST (HidMatching, NeedsVendorProductAndATopLevelPage)
{
    const HidMatching matching { 0x0416, { 0x12E5, 0x12ED }, 0x8C };
    auto device = [] (int vendor, int product, std::vector<int> pages) {
        HidDeviceProperties p;
        p.vendorId = vendor;
        p.productId = product;
        p.topLevelPages = std::move (pages);
        // The primary page is set the way the parser sets it: the first top-level page, or 0.
        p.primaryUsagePage = p.topLevelPages.empty() ? 0 : p.topLevelPages.front();
        return p;
    };

    EXPECT_TRUE (matchesHidDevice (matching, device (0x0416, 0x12E5, { 0x8C })));
    // 0x8C in second place still matches, so any top-level page counts, not just the primary one.
    EXPECT_TRUE (matchesHidDevice (matching, device (0x0416, 0x12ED, { 0x0C, 0x8C })));
    EXPECT_FALSE (matchesHidDevice (matching, device (0x0416, 0x12E5, { 0x0C })));
    EXPECT_FALSE (matchesHidDevice (matching, device (0x0416, 0x12E5, {})));
    // 0x12E1 is not in the product list, so the device is refused even though vendor and page fit.
    EXPECT_FALSE (matchesHidDevice (matching, device (0x0416, 0x12E1, { 0x8C })));
    EXPECT_FALSE (matchesHidDevice (matching, device (0x0417, 0x12E5, { 0x8C })));
}

TEST (HidrawReport, PutsTheIdFirstAndCutsOrPadsTo64Bytes)
{
    std::vector<std::uint8_t> data (70);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t> (i + 1);

    const auto five = makeHidrawReport (0, data.data(), 5);
    // The report is always the id plus 64 bytes: 5 data bytes here, and the rest zero.
    ASSERT_EQ (five.size(), 65u);
    EXPECT_EQ (five[0], 0);
    for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_EQ (five[i], i);
    for (std::size_t i = 6; i < five.size(); ++i)
        EXPECT_EQ (five[i], 0) << i;

    const auto seventy = makeHidrawReport (0, data.data(), data.size());
    // Seventy bytes are cut to 64: index 64 holds data[63], which is 64.
    EXPECT_EQ (seventy[64], 64);
    EXPECT_TRUE (std::equal (seventy.begin() + 1, seventy.end(), data.begin()));

    // Null data yields only the id byte, whatever length is passed.
    EXPECT_EQ (makeHidrawReport (7, nullptr, 3), (HidrawReportBuffer { 7 }));
}
