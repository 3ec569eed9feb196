// The descriptions of the run-time errors, as users read them in messages and in Dados/Erros.txt.
#include "base/erro.h"

#include <gtest/gtest.h>

using namespace vendrix;

TEST(DescricaoErro, TextosEmPortugues) {
    struct { int numero; const char* texto; } casos[] = {
        {NumeroErro::EstouroCapacidade, "Estouro de capacidade"},
        {NumeroErro::IndiceForaDoIntervalo, "Subscrito fora do intervalo"},
        {NumeroErro::DivisaoPorZero, "Divisão por zero"},
        {NumeroErro::TipoIncompativel, "Tipos incompatíveis"},
        {NumeroErro::ArquivoNaoEncontradoSo, "Arquivo não encontrado"},
        {NumeroErro::UsoInvalidoNull, "Uso inválido de Null"},
        {NumeroErro::SemRegistroAtual, "Nenhum registro atual."},
        {NumeroErro::ErroDisco, "Erro de disco ou de rede."},
        {NumeroErro::ArquivoDanificado, "Formato de banco de dados não reconhecido ou arquivo danificado."},
        {NumeroErro::CampoPequenoDemais, "O campo é pequeno demais para aceitar a quantidade de dados que se tentou adicionar."},
        {NumeroErro::EstouroCampoNumerico, "Estouro de campo numérico."},
        {12345, "Erro definido pelo aplicativo ou pelo objeto"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(DescricaoErro(c.numero), c.texto) << c.numero;
        try {
            LancaErro(c.numero);
            ADD_FAILURE() << "no error raised";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, c.numero);
            EXPECT_EQ(e.Descricao, c.texto);
            EXPECT_STREQ(e.what(), c.texto);
        }
    }
}
