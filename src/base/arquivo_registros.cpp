/*
 * Keeps fixed-length record files. BufferRegistro holds one record's bytes and reads or writes
 * typed fields at byte offsets, checking bounds on each access. ArquivoRegistros maps record
 * number n to byte offset (n-1)*size in a stdio file. Reads report absent records as false, while
 * writes extend the file with zeros and flush after each record. GravaArquivoInteiro hands whole
 * contents to SubstituiArquivo.
 */
#include "base/arquivo_registros.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/substituicao_arquivo.h"

#include <bit>
#include <cerrno>
#include <cstring>

namespace vendrix {

// The memcpy of native integers and floats gives the little-endian layout only on little-endian
// hosts, so any other host fails to compile.
static_assert(std::endian::native == std::endian::little, "record files are written little-endian");

void BufferRegistro::Verifica(std::size_t offset, std::size_t n) const {
    // For example, with an 8-byte record a Double at offset 4 needs 4+8=12 > 8 bytes, which raises
    // an error instead of overrunning the buffer.
    if (offset + n > bytes_.size()) LancaErro(NumeroErro::IndiceForaDoIntervalo);
}

void BufferRegistro::Int16(std::size_t o, std::int16_t v) { Verifica(o, 2); std::memcpy(&bytes_[o], &v, 2); }
void BufferRegistro::Int32(std::size_t o, std::int32_t v) { Verifica(o, 4); std::memcpy(&bytes_[o], &v, 4); }
void BufferRegistro::Single(std::size_t o, float v) { Verifica(o, 4); std::memcpy(&bytes_[o], &v, 4); }
void BufferRegistro::Double(std::size_t o, double v) { Verifica(o, 8); std::memcpy(&bytes_[o], &v, 8); }
void BufferRegistro::Texto(std::size_t o, std::size_t n, const std::string& v) {
    Verifica(o, n);
    // Exactly n bytes are always written: longer text is cut and shorter text is blank-padded, so
    // n=5 with "ab" stores "ab   ".
    for (std::size_t i = 0; i < n; ++i) bytes_[o + i] = i < v.size() ? static_cast<std::uint8_t>(v[i]) : ' ';
}

std::int16_t BufferRegistro::Int16(std::size_t o) const { Verifica(o, 2); std::int16_t v; std::memcpy(&v, &bytes_[o], 2); return v; }
std::int32_t BufferRegistro::Int32(std::size_t o) const { Verifica(o, 4); std::int32_t v; std::memcpy(&v, &bytes_[o], 4); return v; }
float BufferRegistro::Single(std::size_t o) const { Verifica(o, 4); float v; std::memcpy(&v, &bytes_[o], 4); return v; }
double BufferRegistro::Double(std::size_t o) const { Verifica(o, 8); double v; std::memcpy(&v, &bytes_[o], 8); return v; }
std::string BufferRegistro::Texto(std::size_t o, std::size_t n) const {
    Verifica(o, n);
    // Returns all n bytes as stored, with the padding blanks kept.
    return std::string(reinterpret_cast<const char*>(&bytes_[o]), n);
}

ArquivoRegistros::ArquivoRegistros(std::string caminho, std::size_t tamanhoRegistro, Modo modo)
    : caminho_(std::move(caminho)), tamanho_(tamanhoRegistro), modo_(modo) {
    if (modo_ == Modo::Leitura) {
        f_ = std::fopen(caminho_.c_str(), "rb");
        // Missing is the file's state; any other refusal is the disk's.
        if (!f_ && !NadaNoCaminho(errno)) throw ErroDoDisco(errno);
    } else {
        // "r+b" opens an existing file without truncating it; "w+b" creates the file only when
        // that open fails.
        f_ = std::fopen(caminho_.c_str(), "r+b");
        if (!f_) f_ = std::fopen(caminho_.c_str(), "w+b");
        if (!f_) throw ErroDoDisco(errno);
    }
}

ArquivoRegistros::~ArquivoRegistros() { Fecha(); }

void ArquivoRegistros::Fecha() {
    if (f_) std::fclose(f_);
    // Nulling f_ makes Fecha safe to call again, including from the destructor after an explicit
    // close.
    f_ = nullptr;
}

bool ArquivoRegistros::Le(std::int64_t numero, BufferRegistro& buf) {
    if (!f_ || numero < 1 || buf.Tamanho() != tamanho_) return false;
    // For example, record 3 with 40-byte records starts at byte 80.
    if (std::fseek(f_, static_cast<long>((numero - 1) * static_cast<std::int64_t>(tamanho_)), SEEK_SET) != 0) return false;
    // Clears the stream flags, so that ferror below reflects only this read.
    std::clearerr(f_);
    if (std::fread(buf.Bytes().data(), 1, tamanho_, f_) == tamanho_) return true;
    // A record past the end is absent; a read the system refused is the disk's, never a short file.
    if (std::ferror(f_)) throw ErroDoDisco(errno ? errno : EIO);
    // A short read without an error means a record past the end or cut short.
    return false;
}

void ArquivoRegistros::Grava(std::int64_t numero, const BufferRegistro& buf) {
    // Uses against the file's layout are the program's faults, told by their own numbers.
    if (!f_ || modo_ != Modo::Escrita) LancaErro(NumeroErro::ModoArquivoIncorreto);
    if (numero < 1) LancaErro(NumeroErro::NumeroRegistroIncorreto);
    if (buf.Tamanho() != tamanho_) LancaErro(NumeroErro::ComprimentoRegistroIncorreto);
    auto falhaDisco = [] { throw ErroDoDisco(errno ? errno : EIO); };
    auto destino = (numero - 1) * static_cast<std::int64_t>(tamanho_);
    if (std::fseek(f_, 0, SEEK_END) != 0) falhaDisco();
    auto fim = static_cast<std::int64_t>(std::ftell(f_));
    // For example, with 10-byte records in a 20-byte file, writing record 5 targets byte 40, so 20
    // zero bytes are appended first and records 3 and 4 then read as zeros.
    if (fim < destino) {
        std::vector<std::uint8_t> zeros(static_cast<std::size_t>(destino - fim), 0);
        if (std::fwrite(zeros.data(), 1, zeros.size(), f_) != zeros.size()) falhaDisco();
    }
    if (std::fseek(f_, static_cast<long>(destino), SEEK_SET) != 0) falhaDisco();
    if (std::fwrite(buf.Bytes().data(), 1, tamanho_, f_) != tamanho_) falhaDisco();
    // A full disk often shows only when the buffered bytes go out.
    if (std::fflush(f_) != 0) falhaDisco();
}

std::int64_t ArquivoRegistros::QuantidadeRegistros() {
    if (!f_) return 0;
    std::fseek(f_, 0, SEEK_END);
    // Integer division drops a partial trailing record. Le and Grava seek for themselves, so the
    // moved position does not affect them.
    return static_cast<std::int64_t>(std::ftell(f_)) / static_cast<std::int64_t>(tamanho_);
}

void GravaArquivoInteiro(const std::string& caminho, const std::vector<std::uint8_t>& bytes) {
    SubstituiArquivo(caminho, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, Sincronia::Nenhuma);
}

} // namespace vendrix
