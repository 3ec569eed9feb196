// Bit-level streams of the DWG format: the bit-coded numbers, handles and texts that objects,
// header variables and classes are made of. Bits run from the high bit of each byte down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vendrix::cadengine::dwg {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// Handle reference: a 4-bit code (2 soft owner, 3 hard owner, 4 soft pointer, 5 hard pointer;
// 0 for an object's own handle) and the handle value.
struct HandleRef {
    std::uint8_t code = 0;
    std::uint64_t value = 0;
};

class BitWriter {
public:
    void Bits(std::uint64_t value, int count); // the low `count` bits, highest first
    void B(bool v) { Bits(v ? 1 : 0, 1); }
    void BB(unsigned v) { Bits(v & 3, 2); }
    void RC(std::uint8_t v) { Bits(v, 8); }
    void RS(std::uint16_t v);
    void RL(std::uint32_t v);
    void RD(double v);
    void BS(std::uint16_t v);
    void BL(std::uint32_t v);
    void BD(double v);
    void DD(double v, double def);
    void RD2(double x, double y) { RD(x), RD(y); }
    void BD2(double x, double y) { BD(x), BD(y); }
    void BD3(const Point3& p) { BD(p.x), BD(p.y), BD(p.z); }
    void RD3(const Point3& p) { RD(p.x), RD(p.y), RD(p.z); }
    void BE(const Point3& extrusion);
    void BT(double thickness);
    void H(const HandleRef& h);
    void H(std::uint8_t code, std::uint64_t value) { H(HandleRef{code, value}); }
    void TV(const std::string& cp1252);   // 8-bit text: BS length, then the bytes
    void TU(const std::u16string& text);  // UTF-16 text (2007 and later)
    void Bytes(const std::uint8_t* data, std::size_t n);
    void Append(const BitWriter& other);  // every bit of `other`, at the current position

    std::size_t BitCount() const { return bits_; }
    std::size_t ByteCount() const { return (bits_ + 7) / 8; }
    // The bytes, the last one padded with zero bits.
    const std::vector<std::uint8_t>& Data() const { return buf_; }
    // Overwrites 32 bits at a bit position already written (sizes known only afterwards).
    void PatchRL(std::size_t bitPos, std::uint32_t v);

private:
    void Put(std::size_t pos, std::uint64_t value, int count); // ORs into bits already cleared
    void Merge(const std::uint8_t* data, std::size_t bitCount); // bits from the high bit of data[0]

    std::vector<std::uint8_t> buf_;
    std::size_t bits_ = 0;
};

class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size, std::size_t bitPos = 0)
        : data_(data), size_(size), pos_(bitPos) {}

    std::uint64_t Bits(int count);
    bool B() { return Bits(1) != 0; }
    unsigned BB() { return static_cast<unsigned>(Bits(2)); }
    std::uint8_t RC() { return static_cast<std::uint8_t>(Bits(8)); }
    std::uint16_t RS();
    std::uint32_t RL();
    double RD();
    std::uint16_t BS();
    std::uint32_t BL();
    double BD();
    double DD(double def);
    Point3 BD3() { Point3 p; p.x = BD(); p.y = BD(); p.z = BD(); return p; }
    Point3 RD3() { Point3 p; p.x = RD(); p.y = RD(); p.z = RD(); return p; }
    Point3 BE();
    double BT();
    HandleRef H();
    std::string TV();
    std::u16string TU();

    std::size_t Position() const { return pos_; }
    void Seek(std::size_t bitPos) { pos_ = bitPos; }
    // True once a read ran past the end (reads past the end give zero bits).
    bool Overrun() const { return overrun_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_;
    bool overrun_ = false;
};

// Modular numbers (byte-aligned): 7 bits a byte with a continuation bit; the last byte of a
// signed MC keeps 0x40 as the sign.
void AppendModularChar(std::vector<std::uint8_t>& out, std::int64_t value, bool isSigned);
void AppendModularShort(std::vector<std::uint8_t>& out, std::uint32_t value);
std::int64_t ReadModularChar(const std::uint8_t* data, std::size_t size, std::size_t& pos, bool isSigned);
std::uint32_t ReadModularShort(const std::uint8_t* data, std::size_t size, std::size_t& pos);

} // namespace vendrix::cadengine::dwg
