// The update check: downloads Atualizacao.txt from the maker's FTP server into Updates/, reads the
// newest version with its date, comment and importance, and builds the text of the notice.
#pragma once

#include "shell/configuracoes.h"
#include "shell/estado_shell.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>

namespace vendrix::shell {

// Reading of the file: lines starting with "[" are markers; block k is the run of lines before
// marker k; the version is the first line of block M-6 (M markers), the date block M-4, the comment
// block M-3 and the importance block M-1.
int NumeroBlocos(const QString& conteudo);             // markers less one (-1 without any marker)
QString BlocoAtualizacao(const QString& conteudo, int k); // lines each ended by "\r\n"; empty when none
// Fills the version, date, comment and importance from a file's text (leaving them empty as the
// reading stops early on a file that lacks them).
void LeAtualizacao(const QString& conteudo, DadosAtualizacao& dados);
// The description shown in the notice.
QString DescricaoAtualizacao(const std::string& versaoPrograma, const DadosAtualizacao& dados);

struct LimitesBusca {
    long SegundosConexao = 10;
    long SegundosTotal = 30;
    std::size_t MaximoBytes = 64 * 1024;
    // Called while the transfer runs, so the windows keep repainting.
    std::function<void()> ProcessaEventos;
};

struct ResultadoBusca {
    bool Ok = false;
    QByteArray Conteudo;
};

// Downloads /download/<arquivo> from the server into `destino` (written aside and put in place only
// when the whole file arrived within the limits). The password is sent to the server and nowhere else.
ResultadoBusca BuscaArquivoFtp(const AcessoFtp& acesso, const QString& arquivo, const QString& destino,
                               const LimitesBusca& limites);

// One whole check: ErroFtp tells whether it failed; only the file of this download is read.
void VerificaAtualizacao(DadosAtualizacao& dados, const AcessoFtp& acesso, const QString& pastaLocal,
                         const LimitesBusca& limites = {});

} // namespace vendrix::shell
