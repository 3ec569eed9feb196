// Reed-Solomon parity of AutoCAD 2007 pages. The code word polynomial has the data bytes as the
// coefficients of x^(255-k) .. x^254 (first byte lowest) and the parity as those of x^0 ..; its
// roots are alpha^1 .. alpha^(255-k) with alpha = x.
#include "cadengine/dwg/r2007_reed_solomon.h"

#include <array>

namespace vendrix::cadengine::dwg {

namespace {

struct Field {
    std::array<std::uint8_t, 512> exp{};
    std::array<int, 256> log{};
    std::array<std::uint8_t, 17> generator{}; // coefficients, lowest degree first; [n-k] is 1

    Field(unsigned poly, int parity) {
        unsigned v = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = exp[i + 255] = static_cast<std::uint8_t>(v);
            log[v] = i;
            v <<= 1;
            if (v & 0x100) v ^= poly;
        }
        // g(x) = (x - alpha^1) ... (x - alpha^parity)
        generator[0] = 1;
        for (int r = 1; r <= parity; ++r) {
            for (int j = r; j > 0; --j)
                generator[j] = static_cast<std::uint8_t>(generator[j - 1] ^ Mul(generator[j], exp[r]));
            generator[0] = Mul(generator[0], exp[r]);
        }
    }
    std::uint8_t Mul(std::uint8_t a, std::uint8_t b) const {
        return a && b ? exp[log[a] + log[b]] : 0;
    }
};

const Field& FieldFor(const RsCode& code) {
    static const Field system(kRsSystem.field, 255 - kRsSystem.k);
    static const Field data(kRsData.field, 255 - kRsData.k);
    return code.k == kRsSystem.k ? system : data;
}

} // namespace

std::vector<std::uint8_t> RsEncode(const RsCode& code, const std::uint8_t* data, std::size_t blocks, bool interleaved) {
    const Field& f = FieldFor(code);
    const int parity = 255 - code.k;
    std::vector<std::uint8_t> out(255 * blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::uint8_t* d = data + b * static_cast<std::size_t>(code.k);
        // Remainder of D(x) * x^parity divided by g(x), highest data coefficient first.
        std::array<std::uint8_t, 16> rem{};
        for (int i = code.k - 1; i >= 0; --i) {
            std::uint8_t feedback = d[i] ^ rem[parity - 1];
            for (int j = parity - 1; j > 0; --j) rem[j] = rem[j - 1] ^ f.Mul(feedback, f.generator[j]);
            rem[0] = f.Mul(feedback, f.generator[0]);
        }
        const std::size_t k = static_cast<std::size_t>(code.k);
        for (std::size_t i = 0; i < 255; ++i) {
            std::uint8_t byte = i < k ? d[i] : rem[i - k];
            std::size_t at = interleaved ? i * blocks + b : i < k ? b * k + i : blocks * k + b * (255 - k) + (i - k);
            out[at] = byte;
        }
    }
    return out;
}

} // namespace vendrix::cadengine::dwg
