// Files of fixed-length little-endian records addressed by record number (1-based), as the result
// files of the calculation are kept. Fields are read and written at explicit offsets, never by
// copying structs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vendrix {

// The bytes of one record with typed access at byte offsets.
class BufferRegistro {
public:
    explicit BufferRegistro(std::size_t tamanho) : bytes_(tamanho, 0) {}
    std::size_t Tamanho() const { return bytes_.size(); }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    void Int16(std::size_t offset, std::int16_t v);
    void Int32(std::size_t offset, std::int32_t v);
    void Single(std::size_t offset, float v);
    void Double(std::size_t offset, double v);
    // Fixed-length text, padded with blanks.
    void Texto(std::size_t offset, std::size_t tamanho, const std::string& v);

    std::int16_t Int16(std::size_t offset) const;
    std::int32_t Int32(std::size_t offset) const;
    float Single(std::size_t offset) const;
    double Double(std::size_t offset) const;
    std::string Texto(std::size_t offset, std::size_t tamanho) const;

private:
    void Verifica(std::size_t offset, std::size_t n) const;
    std::vector<std::uint8_t> bytes_;
};

// A record file. Opening for reading never creates the file; a missing file, or a record past its
// end or cut short, reads as absent, and an open or a read the system refuses raises its disk error
// (3043).
// Writing extends the file (zero-filled) as needed.
class ArquivoRegistros {
public:
    enum class Modo { Leitura, Escrita };
    ArquivoRegistros(std::string caminho, std::size_t tamanhoRegistro, Modo modo);
    ~ArquivoRegistros();
    ArquivoRegistros(const ArquivoRegistros&) = delete;
    ArquivoRegistros& operator=(const ArquivoRegistros&) = delete;

    bool Aberto() const { return f_ != nullptr; }
    // Reads record `numero` (1-based) into `buf`; false when absent.
    bool Le(std::int64_t numero, BufferRegistro& buf);
    // Writes record `numero`; raises a disk error (3043) when the disk refuses it, and the program's
    // own errors for a write against the layout: 54 a file not open for writing, 63 a number below
    // 1, 59 a buffer of another length.
    void Grava(std::int64_t numero, const BufferRegistro& buf);
    std::int64_t QuantidadeRegistros();
    void Fecha();

private:
    std::string caminho_;
    std::size_t tamanho_;
    Modo modo_;
    std::FILE* f_ = nullptr;
};

// Writes `bytes` as the whole content of the file at `caminho`: first to a file beside it, then
// renamed into place, so the file is either the old one or the new one, never a part. Raises a disk
// error (3043) on failure, leaving the old file as it was.
void GravaArquivoInteiro(const std::string& caminho, const std::vector<std::uint8_t>& bytes);

} // namespace vendrix
