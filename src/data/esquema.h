// The tables of Dados/Dezavaza.mdb: their columns and types, and the default rows of a blank database.
#pragma once

#include <string>
#include <vector>

namespace vendrix {

enum class TipoColuna { Contador, Longo, Inteiro, Duplo, Bit, DataHora, Texto };

struct ColunaEsquema {
    const char* Nome;
    TipoColuna Tipo;
    int Tamanho = 0; // text columns
};

struct TabelaEsquema {
    const char* Nome;
    std::vector<ColunaEsquema> Colunas;
};

// The six tables in creation order: Elementos, Secoes, Segmentos, Ferragem, Calculos, Padrao.
const std::vector<TabelaEsquema>& EsquemaBanco();
// How many characters a text column of those tables holds; 0 for any other column.
int TamanhoTexto(const char* tabela, const char* coluna);
// ResultadosCalculo, where the commit that ends a run vouches for the result files it wrote: the
// calculation they are of and each file's name, length and CRC-32 (Tamanho and Soma Null for a file
// the run did not write). Not one of the six tables every database must hold: a file made before it
// gets it from the first run that vouches for its files, and a repair makes it anew, empty (a run
// remakes what it held).
const TabelaEsquema& TabelaResultadosCalculo();
// The CREATE TABLE statement of a table.
std::string ComandoCriaTabela(const TabelaEsquema& t);
// An index that keeps a list of names in the order the program shows it, so opening the list reads
// it in order instead of sorting every row. Text columns are ordered by the names' collation.
struct IndiceEsquema {
    const char* Nome;
    const char* Tabela;
    std::vector<const char*> Colunas;
};
// Calculos by Nome and Obra; Elementos by TipoPeca and NomePeca (the lists of form-works of a type).
const std::vector<IndiceEsquema>& IndicesBanco();
// The CREATE INDEX statement of an index.
std::string ComandoCriaIndice(const IndiceEsquema& i);

struct BitolaPadrao {
    double Bitola; // mm
    double Area;   // cm2
    double Peso;   // kg/m
};
// The 13 gauges of a blank database, in order.
const std::vector<BitolaPadrao>& BitolasPadrao();

} // namespace vendrix
