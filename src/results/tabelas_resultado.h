// The three result tables as data, built from the result files of the last calculation: the forces
// of a piece, its section design and the bar list. The grid on screen and the printed sheet are both
// drawn from this one description, so they cannot disagree.
#pragma once

#include "data/arquivos_resultado.h"
#include "engine/analise_portico.h"
#include "engine/registros_resultado.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix::resultados {

// A run of header cells over columns Primeira..Ultima (1-based), with its text.
struct FaixaCabecalho {
    int Primeira = 1, Ultima = 1;
    std::string Texto;
};

// One header row: its height in twips and its cells.
struct LinhaCabecalho {
    int AlturaTwips = 320;
    std::vector<FaixaCabecalho> Faixas;
};

struct ColunaTabela {
    bool Numero = true;
    int Decimais = 0;
    bool Esquerda = false;     // left-aligned; every other column is centred
    bool LarguraPadrao = false; // keeps the grid's default width instead of W
};

struct CelulaTabela {
    bool Vazia = true;
    double Valor = 0;  // number cells
    std::string Texto; // the text shown: the number in its column's format, or the text itself
};

struct TabelaResultado {
    std::int16_t TipoTabela = 0;
    std::vector<LinhaCabecalho> Cabecalho; // the last one holds the column captions
    std::vector<ColunaTabela> Colunas;
    std::vector<std::vector<CelulaTabela>> Linhas;
    // Set when the result files the table needs are missing, cut short or not the current
    // calculation's: the table then shows its header and this one line, which says why, instead of
    // rows.
    std::string SemResultados;
};

// Everything the tables read besides the result files, and the reading that gives those. The
// structure type is asked for when the entry is made: the tables cannot tell whole wind files without
// it, and would show none.
struct EntradaTabela {
    EntradaTabela(const LeituraResultados& leitura, std::int16_t estrutura) : Leitura(leitura), Estrutura(estrutura) {}

    // The one reading of the result files the table is built from: a file it does not give as the
    // current calculation's whole file is not shown, and the table says why.
    const LeituraResultados& Leitura;
    // The calculation's structure type, which decides how many records its wind files hold.
    std::int16_t Estrutura;
    std::int16_t TipoTabela = 0;   // 1 forces, 2 section design, 3 bar list
    std::int16_t TipoPecaAtual = 0; // 0 column, otherwise the beam
    double PeDireito = 0;          // m
    double ComprimentoViga = 0;    // m
    // The pieces as the bar layout lays its runs (TrechoEscrito): the column's PeDireito + Engastamento
    // and the rafter's length along the slope, in cm. A run off its piece was not written by a run.
    double ComprimentoPilarCm = 0;
    double ComprimentoVigaCm = 0;
    std::array<std::string, 4> NomesSecao{};
};

inline constexpr int EstacoesTabela = NumeroEstacoes;

// Header, columns and rows of the table chosen by TipoTabela; any other value gives an empty table.
TabelaResultado MontaTabela(const EntradaTabela& e);

TabelaResultado TabelarEsforcos(const EntradaTabela& e);
TabelaResultado TabelarArmadura(const EntradaTabela& e);
TabelaResultado TabelarBitolas(const EntradaTabela& e);
void PreencherEsforcos(const EntradaTabela& e, TabelaResultado& t);
void PreencherArmadura(const EntradaTabela& e, TabelaResultado& t);
void PreencherBitolas(const EntradaTabela& e, TabelaResultado& t);

// The width W of the table columns, in twips, for a window `larguraTwips` wide: (width - 440) / 12,
// rounded half to even.
int LarguraColunaTwips(double larguraTwips);

// H "x" B1 as the section design table writes a section: "35,0x25,0".
std::string TextoSecao(double h, double b1);

// The two lines of the printed page header, fixed when the table is built.
struct CabecalhoImpressao {
    std::string Cliente; // "Nome do Cliente:" & Nome
    std::string Hora;    // "Hora: " & hh:mm:ss AM/PM
    std::string Obra;    // "Obra: " & Obra
    std::string Data;    // "Data: " & dd/mm/yyyy
};
CabecalhoImpressao MontaCabecalhoImpressao(const std::string& nome, const std::string& obra, int hora, int minuto,
                                           int segundo, int dia, int mes, int ano);

} // namespace vendrix::resultados
