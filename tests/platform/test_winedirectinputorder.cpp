// SPDX-License-Identifier: MIT
// The order of Wine's DirectInput, from the IDs its device paths hold: vendor, product, then the
// product version, SDL's GUID and the place in SDL's list, as text.
#include "platform/sdl/winedirectinputorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

WineDeviceIds ids(uint16_t vendor, uint16_t product, uint16_t version, uint8_t guidByte = 0)
{
    WineDeviceIds device = {vendor, product, version, {}};
    // SDL's GUID begins with the bus and a checksum of the name; the rest repeats the IDs.
    device.sdlGuid[0] = 0x03;
    device.sdlGuid[2] = guidByte;
    return device;
}

struct OrderCase {
    const char *what;
    std::vector<WineDeviceIds> sdlOrder;
    std::vector<int> wineOrder;
};

TEST(WineDirectInputOrder, SortsByTheDevicePathsIdsAndKeepsSdlsOrderAmongEqualOnes)
{
    const OrderCase cases[] = {
        {"no device", {}, {}},
        {"one device", {ids(0x046d, 0xc24f, 0x0111)}, {0}},
        {"vendor first", {ids(0x046d, 0xc24f, 0x0111), ids(0x044f, 0xb68f, 0x0100)}, {1, 0}},
        {"the vendor before the product", {ids(0x044f, 0x0001, 0), ids(0x0416, 0xa0f8, 0)}, {1, 0}},
        {"then the product", {ids(0x044f, 0xb68f, 0), ids(0x044f, 0xb10a, 0)}, {1, 0}},
        {"identical devices in SDL's order",
         {ids(0x044f, 0xb68f, 0x0100), ids(0x046d, 0xc24f, 0x0111), ids(0x044f, 0xb68f, 0x0100)},
         {0, 2, 1}},
        {"then the version", {ids(0x044f, 0xb68f, 0x0111), ids(0x044f, 0xb68f, 0x0100)}, {1, 0}},
        // The path holds the version in decimal, compared as text: 1000 before 999.
        {"the version as text", {ids(0x044f, 0xb68f, 999), ids(0x044f, 0xb68f, 1000)}, {1, 0}},
        {"the version as text, a shorter one first when it begins the other",
         {ids(0x044f, 0xb68f, 2560), ids(0x044f, 0xb68f, 256)},
         {1, 0}},
        {"then SDL's GUID", {ids(0x044f, 0xb68f, 0x0100, 0x57), ids(0x044f, 0xb68f, 0x0100, 0x43)}, {1, 0}},
        {"the version before the GUID", {ids(0x044f, 0xb68f, 0x0111, 0x00), ids(0x044f, 0xb68f, 0x0100, 0xff)}, {1, 0}},
        {"no IDs at all first", {ids(0x046d, 0xc24f, 0x0111), ids(0, 0, 0)}, {1, 0}},
        // Then SDL's place as text: with eleven devices, place 10 before place 2.
        {"SDL's place as text",
         {ids(1, 1, 0), ids(1, 1, 0), ids(0x044f, 0xb68f, 0), ids(1, 1, 0), ids(1, 1, 0), ids(1, 1, 0), ids(1, 1, 0),
          ids(1, 1, 0), ids(1, 1, 0), ids(1, 1, 0), ids(0x044f, 0xb68f, 0)},
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 2}},
    };
    for (const OrderCase &c : cases)
        EXPECT_EQ(wineDirectInputOrder(c.sdlOrder), c.wineOrder) << c.what;
}

} // namespace
