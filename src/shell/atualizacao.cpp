/*
 * Downloads the update file over FTP with libcurl and reads the newest version's fields out of its
 * text. BuscaArquivoFtp streams the download into memory and into a QSaveFile at the destination,
 * under size and time limits, and commits the file only when the whole transfer succeeded.
 * VerificaAtualizacao then decodes the in-memory copy and hands it to LeAtualizacao, which finds
 * the fields by counting marker lines back from the end. The transfer callbacks share one
 * Transferencia record that lives on BuscaArquivoFtp's stack for the length of curl_easy_perform.
 */
#include "shell/atualizacao.h"

#include "shell/texto.h"

#include <QDir>
#include <QSaveFile>
#include <QStringDecoder>

#include <curl/curl.h>

namespace vendrix::shell {

namespace {

bool Marcador(const QString& linha) { return linha.startsWith(QLatin1Char('[')); }

// Only blanks are trimmed, as the file has always been read.
QString TiraBrancos(const QString& s) {
    // Only the space character is trimmed: tabs and a carriage return stay in the text.
    qsizetype i = 0, j = s.size();
    while (i < j && s[i] == QLatin1Char(' ')) ++i;
    while (j > i && s[j - 1] == QLatin1Char(' ')) --j;
    return s.mid(i, j - i);
}

QString PrimeiraLinha(const QString& bloco) {
    // BlocoAtualizacao ends every line with CRLF, so the text before the first CRLF is the block's
    // first line; a block without one is taken whole.
    const qsizetype fim = bloco.indexOf(QLatin1String("\r\n"));
    return TiraBrancos(fim < 0 ? bloco : bloco.left(fim));
}

QString Decodifica(const QByteArray& bytes) {
    // The whole file is tried as UTF-8 first; any invalid sequence makes the whole file be reread
    // as Latin-1, never a mix of the two.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8(bytes);
    // A file written in the old single-byte code page still reads.
    if (utf8.hasError()) s = QString::fromLatin1(bytes);
    return s;
}

// The server is a host name or address, with an optional port: nothing that could change the path.
bool ServidorValido(const QString& servidor) {
    if (servidor.isEmpty()) return false;
    // Rejects '/', '@', '?', '#' and spaces, so the server text cannot add a path, user or query
    // to the URL; any Unicode letter or digit passes, as isLetterOrNumber is not limited to ASCII.
    for (QChar c : servidor)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(':') ||
              c == QLatin1Char('[') || c == QLatin1Char(']')))
            return false;
    return true;
}

struct Transferencia {
    QSaveFile* arquivo;
    QByteArray* conteudo;
    std::size_t maximo;
    bool excedeu = false;
    std::function<void()> processaEventos;
};

// Each chunk goes to both the memory copy and the file. The limit is tested on the bytes already
// kept plus this chunk, so the chunk that would cross it is refused whole; returning fewer bytes
// than offered makes curl_easy_perform fail with a write error.
size_t Escreve(char* dados, size_t tamanho, size_t n, void* usuario) {
    auto* t = static_cast<Transferencia*>(usuario);
    const size_t bytes = tamanho * n;
    if (static_cast<std::size_t>(t->conteudo->size()) + bytes > t->maximo) {
        t->excedeu = true;
        return 0; // stops the transfer
    }
    t->conteudo->append(dados, static_cast<qsizetype>(bytes));
    // A short write to the file also aborts the transfer, without setting excedeu; the failing
    // result still discards the file.
    if (t->arquivo->write(dados, static_cast<qint64>(bytes)) != static_cast<qint64>(bytes)) return 0;
    return bytes;
}

// Returning 0 lets the transfer go on; the callback only runs the caller's event processing
// between chunks.
int Progresso(void* usuario, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transferencia*>(usuario);
    if (t->processaEventos) t->processaEventos();
    return 0;
}

void IniciaCurl() {
    // A function-local static, so curl_global_init runs once per process, on first use.
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)iniciado;
}

} // namespace

int NumeroBlocos(const QString& conteudo) {
    // Starts at -1 so the result is the marker count less one: seven markers give 6.
    int n = -1;
    for (const QString& l : LinhasTexto(conteudo))
        if (Marcador(l)) ++n;
    return n;
}

// Block k is the text gathered since the previous marker, returned when marker k is reached; k
// below 1, k beyond the markers, a blank block and lines after the last marker all give an empty
// string.
QString BlocoAtualizacao(const QString& conteudo, int k) {
    int c = 0;
    QString t;
    for (const QString& l : LinhasTexto(conteudo)) {
        if (!Marcador(l)) {
            t += l + QLatin1String("\r\n");
            continue;
        }
        ++c;
        if (c == k && !TiraBrancos(t).isEmpty()) return t;
        t.clear();
    }
    return {};
}

void LeAtualizacao(const QString& conteudo, DadosAtualizacao& d) {
    d.NovaVersao.clear();
    d.DataVersao.clear();
    d.ComentarioVersao.clear();
    d.ImportanciaVersao.clear();
    const int n = NumeroBlocos(conteudo);
    // With M markers n is M-1, so the version is block M-6, the date M-4, the comment M-3 and the
    // importance M-1; block n-1 is never read. For seven markers: version block 1, date 3, comment
    // 4, importance 6.
    const QString versao = PrimeiraLinha(BlocoAtualizacao(conteudo, n - 5));
    d.NovaVersao = versao.toStdString();
    if (versao.isEmpty()) return;
    // Block n-4 only has to be non-blank; when it is blank the date, comment and importance stay
    // empty while the version is kept.
    if (PrimeiraLinha(BlocoAtualizacao(conteudo, n - 4)).isEmpty()) return;
    d.DataVersao = BlocoAtualizacao(conteudo, n - 3).toStdString();
    d.ComentarioVersao = BlocoAtualizacao(conteudo, n - 2).toStdString();
    d.ImportanciaVersao = BlocoAtualizacao(conteudo, n).toStdString();
}

QString DescricaoAtualizacao(const std::string& versaoPrograma, const DadosAtualizacao& d) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("A versão em uso é ") + QString::fromStdString(versaoPrograma) +
           QStringLiteral(" e a nova versão disponível é ") + QString::fromStdString(d.NovaVersao) + crlf +
           QStringLiteral("A data da nova versão é de ") + QString::fromStdString(d.DataVersao) + crlf +
           QStringLiteral("Comentário sobre nova versão:") + crlf + crlf + QString::fromStdString(d.ComentarioVersao) +
           crlf + QStringLiteral("Grau de Importância: ") + QString::fromStdString(d.ImportanciaVersao);
}

ResultadoBusca BuscaArquivoFtp(const AcessoFtp& acesso, const QString& arquivo, const QString& destino,
                               const LimitesBusca& limites) {
    ResultadoBusca r;
    // An invalid server or a destination that cannot be opened returns Ok false before curl is
    // touched.
    if (!ServidorValido(acesso.Servidor)) return r;
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly)) return r;
    IniciaCurl();
    CURL* curl = curl_easy_init();
    if (!curl) return r;
    const QByteArray url = (QStringLiteral("ftp://") + acesso.Servidor + QStringLiteral("/download/") + arquivo).toUtf8();
    const QByteArray usuario = acesso.Usuario.toUtf8();
    const QByteArray senha = acesso.Senha.toUtf8();
    Transferencia t{&saida, &r.Conteudo, limites.MaximoBytes, false, limites.ProcessaEventos};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    // Only ftp is allowed; newer libcurl takes the protocol list as text, older as a bit mask.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_FTP));
#endif
    // Without a user name no credentials are set and libcurl logs in anonymously.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, senha.constData());
    }
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limites.SegundosConexao);
    curl_easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, limites.SegundosConexao);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limites.SegundosTotal);
    // Lets curl refuse a file whose announced size is over the limit before any data arrives;
    // Escreve still enforces the limit when no size is announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limites.MaximoBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Escreve);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progresso);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // The transfer-info callback is only called with progress turned on.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode resultado = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    // cancelWriting drops the partial file so an earlier file at destino stays as it was, and the
    // memory copy is cleared so a failed result carries no text.
    if (resultado != CURLE_OK || t.excedeu) {
        saida.cancelWriting();
        r.Conteudo.clear();
        return r;
    }
    r.Ok = saida.commit();
    if (!r.Ok) r.Conteudo.clear();
    return r;
}

void VerificaAtualizacao(DadosAtualizacao& dados, const AcessoFtp& acesso, const QString& pastaLocal,
                         const LimitesBusca& limites) {
    // Every field is cleared first, so a failed check leaves no version from an earlier one.
    dados = DadosAtualizacao{};
    const QString destino = QDir(pastaLocal).filePath(QStringLiteral("Atualizacao.txt"));
    const ResultadoBusca busca = BuscaArquivoFtp(acesso, QStringLiteral("Atualizacao.txt"), destino, limites);
    if (!busca.Ok) {
        dados.ErroFtp = Verdadeiro;
        return;
    }
    LeAtualizacao(Decodifica(busca.Conteudo), dados);
}

} // namespace vendrix::shell
