#include "base/registro_erros.h"

#include "base/erro_disco.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vendrix {

namespace {
const char* const kMeses[12] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
std::string Versao() {
    return std::to_string(VersaoMaior) + "." + std::to_string(VersaoMenor) + "." + std::to_string(VersaoRevisao);
}
} // namespace

std::string DataPorExtenso(const std::tm& q) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d-%s-%04d", q.tm_mday, kMeses[q.tm_mon % 12], q.tm_year + 1900);
    return buf;
}

std::string LinhasRegistroErro(const std::string& rotina, const std::string& descricao, long numero,
                               const std::tm& q) {
    char hora[16];
    std::snprintf(hora, sizeof hora, "%02d:%02d", q.tm_hour, q.tm_min);
    // A number that is not negative is written with a leading blank, as the log always had it.
    std::string num = numero < 0 ? std::to_string(numero) : " " + std::to_string(numero);
    std::string s;
    s += DataPorExtenso(q) + "  " + hora + "\r\n";
    s += "Usuário: \r\n";
    s += std::string("Programa: ") + TituloPrograma + "\r\n";
    s += "Rotina: " + rotina + "\r\n";
    s += "Versão " + Versao() + "\r\n";
    s += "Erro número: " + num + "\r\n";
    s += "Descrição: " + descricao + "\r\n";
    s += "\r\n";
    return s;
}

std::string TextoMensagemErro(const std::string& rotina, const std::string& descricao, long numero) {
    return std::string("Erro no Programa ") + TituloPrograma + "\r" +
           "Anote os dados abaixo e informe ao desenvolvedor :\r" + "\r" +
           "Rotina em que houve o erro: " + rotina + "\r" + "Versão " + Versao() + "\r" +
           "Erro número: " + std::to_string(numero) + "\r" + "Descrição: " + descricao;
}

bool GravaRegistroErro(const std::string& caminhoPrograma, const std::string& linhas) {
    const std::string caminho = caminhoPrograma + "Dados/Erros.txt";
    std::error_code ec;
    bool novo = !std::filesystem::exists(caminho, ec);
    std::ofstream f(caminho, std::ios::binary | std::ios::app);
    if (!f) return false;
    if (novo) f << "***** NAO APAGUE AS LINHAS ABAIXO *****\r\n\r\n";
    f << linhas;
    return static_cast<bool>(f);
}

void TrataErro(ContextoBase& ctx, const std::string& rotina, const std::string& descricao, long numero) {
    if (EhErroDisco(static_cast<int>(numero))) {
        // Nothing for the developer: the user is told what the disk did.
        try {
            if (ctx.sons) ctx.sons->TocaSom(1);
        } catch (...) {
        }
        try {
            if (ctx.dialogos) ctx.dialogos->Critica(TituloErroDisco, TextoErroDisco(descricao));
        } catch (...) {
        }
        return;
    }
    try {
        std::time_t t = std::time(nullptr);
        std::tm q{};
        localtime_r(&t, &q);
        GravaRegistroErro(ctx.CaminhoPrograma, LinhasRegistroErro(rotina, descricao, numero, q));
    } catch (...) {
    }
    try {
        if (ctx.sons) ctx.sons->TocaSom(1);
    } catch (...) {
    }
    try {
        if (ctx.dialogos) ctx.dialogos->Critica("Tratamento de Erros", TextoMensagemErro(rotina, descricao, numero));
    } catch (...) {
    }
}

} // namespace vendrix
