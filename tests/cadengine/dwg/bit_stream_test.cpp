// Bit-coded values written and read back, and the check values of the format.
#include "cadengine/dwg/bit_stream.h"
#include "cadengine/dwg/checksums.h"

#include <gtest/gtest.h>

namespace vendrix::cadengine::dwg {
namespace {

// The expected sizes trace the code choice: 0 and 256 take only the 2-bit code, 7 to 255 take the
// code plus a byte (10 bits), and larger values take the code plus 16 bits (18).
TEST(DwgBits, BitShortPicksTheShortestCode) {
    struct Case {
        std::uint16_t value;
        std::size_t bits;
    };
    for (Case c : {Case{0, 2}, Case{256, 2}, Case{7, 10}, Case{255, 10}, Case{257, 18}, Case{65535, 18}}) {
        BitWriter w;
        w.BS(c.value);
        EXPECT_EQ(w.BitCount(), c.bits) << c.value;
        BitReader r(w.Data().data(), w.Data().size());
        EXPECT_EQ(r.BS(), c.value);
    }
}

TEST(DwgBits, ValuesSurviveAnyBitAlignment) {
    for (int lead = 0; lead < 8; ++lead) {
        BitWriter w;
        // `lead` bits from 0 to 7 shift every later field off the byte boundary, so each field is
        // checked at every alignment.
        w.Bits(0x5A, lead);
        w.BL(70000);
        w.BD(1.0);
        w.BD(-2.75);
        // DD is written once with a value that differs from the default 10.0 and once with a value
        // equal to it; both must read back.
        w.DD(10.5, 10.0);
        w.DD(10.0, 10.0);
        w.RD(3.25);
        w.H(5, 0x1A2B);
        w.TV("Camada Ciano");
        w.BE({0, 0, 1});
        w.BT(0.5);
        w.RS(0xBEEF);
        BitReader r(w.Data().data(), w.Data().size());
        r.Bits(lead);
        EXPECT_EQ(r.BL(), 70000u);
        EXPECT_EQ(r.BD(), 1.0);
        EXPECT_EQ(r.BD(), -2.75);
        EXPECT_EQ(r.DD(10.0), 10.5);
        EXPECT_EQ(r.DD(10.0), 10.0);
        EXPECT_EQ(r.RD(), 3.25);
        HandleRef h = r.H();
        EXPECT_EQ(h.code, 5);
        EXPECT_EQ(h.value, 0x1A2Bu);
        EXPECT_EQ(r.TV(), "Camada Ciano");
        Point3 e = r.BE();
        EXPECT_EQ(e.z, 1.0);
        EXPECT_EQ(r.BT(), 0.5);
        EXPECT_EQ(r.RS(), 0xBEEF);
        // No read ran past the end of the buffer.
        EXPECT_FALSE(r.Overrun());
    }
}

TEST(DwgBits, AppendedStreamsKeepTheirBitsAtAnyAlignment) {
    BitWriter tail;
    // The tail holds 13 + 8 = 21 bits, so it never ends on a byte boundary.
    tail.Bits(0x1ABC, 13);
    tail.RC(0xA5);
    for (int lead = 0; lead < 8; ++lead) {
        BitWriter w;
        w.Bits(0x7F, lead);
        w.Append(tail);
        w.B(true);
        ASSERT_EQ(w.BitCount(), static_cast<std::size_t>(lead + 13 + 8 + 1));
        BitReader r(w.Data().data(), w.Data().size());
        // 0x7F has seven set bits, so any lead of up to 7 bits reads back as all ones; lead 3
        // gives 0b111 = 0x7F >> 4.
        EXPECT_EQ(r.Bits(lead), 0x7Fu >> (7 - lead));
        EXPECT_EQ(r.Bits(13), 0x1ABCu);
        EXPECT_EQ(r.RC(), 0xA5);
        EXPECT_TRUE(r.B());
        // The bits left in the last byte are read and must be zero; for example, lead 0 gives 22
        // bits in 3 bytes, leaving 2 padding bits.
        EXPECT_EQ(r.Bits(static_cast<int>(w.ByteCount() * 8 - w.BitCount())), 0u); // padding stays zero
    }
}

TEST(DwgBits, KnownEncodings) {
    // A handle 5.0x1A2B is 0x52 then the bytes high first; BS 7 is 01 then the byte.
    BitWriter w;
    w.H(5, 0x1A2B);
    ASSERT_EQ(w.Data().size(), 3u);
    // 0x52 carries the code 5 and the count 2 of the value bytes that follow.
    EXPECT_EQ(w.Data()[0], 0x52);
    EXPECT_EQ(w.Data()[1], 0x1A);
    EXPECT_EQ(w.Data()[2], 0x2B);
    BitWriter s;
    s.BS(7);
    EXPECT_EQ(s.Data()[0], 0x41); // 01 000001 11......
    EXPECT_EQ(s.Data()[1], 0xC0);
}

// Seven value bits go in each byte, and the high bit means another byte follows; in signed values,
// 0x40 of the last byte is the sign, so 63 fits in 0x3F but 64 needs 0xC0 0x00.
TEST(DwgBits, ModularNumbers) {
    struct Case {
        std::int64_t value;
        bool isSigned;
        std::vector<std::uint8_t> bytes;
    };
    // Worked values: 4650 unsigned is 0xAA 0x24; -4650 signed 0xAA 0xA4 0x40 would need a third
    // byte only when the sign bit is taken.
    std::vector<Case> cases{{4650, false, {0xAA, 0x24}}, {127, false, {0x7F}},  {128, false, {0x80, 0x01}},
                            {63, true, {0x3F}},           {-63, true, {0x7F}},   {64, true, {0xC0, 0x00}},
                            {-1, true, {0x41}},           {0, true, {0x00}}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out;
        AppendModularChar(out, c.value, c.isSigned);
        EXPECT_EQ(out, c.bytes) << c.value;
        std::size_t pos = 0;
        EXPECT_EQ(ReadModularChar(out.data(), out.size(), pos, c.isSigned), c.value);
        EXPECT_EQ(pos, out.size());
    }
    std::vector<std::uint8_t> ms;
    // 0x12345 needs more than 15 bits, so it takes two 16-bit units, 4 bytes in all.
    AppendModularShort(ms, 0x12345);
    std::size_t pos = 0;
    EXPECT_EQ(ReadModularShort(ms.data(), ms.size(), pos), 0x12345u);
    EXPECT_EQ(ms.size(), 4u);
}

TEST(DwgChecksums, KnownValues) {
    const std::uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc8(0, text, 9), 0xBB3D);       // the usual check value of this CRC
    EXPECT_EQ(Crc32(0, text, 9), 0xCBF43926u); // and of CRC-32
    // The seed 1 is the starting value Adler-32 uses.
    EXPECT_EQ(PageChecksum(1, text, 9), 0x091E01DEu); // Adler-32 of the same text
}

TEST(DwgBits, PatchedSizeLandsWhereItWasLeft) {
    BitWriter w;
    w.Bits(1, 3);
    std::size_t at = w.BitCount();
    // A zero placeholder is written at bit offset 3, then overwritten in place; the bit written
    // after it must stay unchanged.
    w.RL(0);
    w.B(true);
    w.PatchRL(at, 0xDEADBEEF);
    BitReader r(w.Data().data(), w.Data().size());
    r.Bits(3);
    EXPECT_EQ(r.RL(), 0xDEADBEEFu);
    EXPECT_TRUE(r.B());
}

} // namespace
} // namespace vendrix::cadengine::dwg
