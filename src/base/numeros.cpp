#include "base/numeros.h"

#include "base/erro.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

namespace vendrix {

namespace {
char g_separador = ',';

// The 15-significant-digit decimal form of |x|: digits without leading zeros and the power of ten of
// the first digit (value = 0.d1d2d3... * 10^expoente).
struct Decimal15 {
    std::string digitos;
    int expoente = 0;
};

Decimal15 Decompoe(double x) {
    Decimal15 d;
    // to_chars ignores the C library's locale, so the digits never carry the user's decimal comma.
    char buf[64];
    const auto fim = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14).ptr;
    // buf = "d.dddddddddddddde[+-]xx"
    const std::string_view s(buf, static_cast<std::size_t>(fim - buf));
    const auto e = s.find('e');
    int exp10 = 0;
    const char* inicioExp = s.data() + e + 1;
    if (*inicioExp == '+') ++inicioExp;
    std::from_chars(inicioExp, s.data() + s.size(), exp10);
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9') d.digitos.push_back(c);
    d.expoente = exp10 + 1;
    while (!d.digitos.empty() && d.digitos.back() == '0') d.digitos.pop_back();
    if (d.digitos.empty()) { d.digitos = "0"; d.expoente = 1; }
    return d;
}

std::string TextoGeral(double x, char sep) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    if (x == 0) return "0";
    Decimal15 d = Decompoe(x);
    std::string out = x < 0 ? "-" : "";
    int n = static_cast<int>(d.digitos.size());
    // Plain notation for 1e-5 <= |x| < 1e15, otherwise an exponent.
    if (d.expoente > 15 || d.expoente < -3) {
        out += d.digitos[0];
        if (n > 1) { out += sep; out += d.digitos.substr(1); }
        int e = d.expoente - 1;
        const int ae = std::abs(e);
        out += 'E';
        out += e < 0 ? '-' : '+';
        if (ae < 10) out += '0';
        char digitos[8];
        return out.append(digitos, std::to_chars(digitos, digitos + sizeof digitos, ae).ptr);
    }
    if (d.expoente <= 0) {
        out += "0";
        out += sep;
        out += std::string(-d.expoente, '0');
        out += d.digitos;
        return out;
    }
    if (n <= d.expoente) return out + d.digitos + std::string(d.expoente - n, '0');
    return out + d.digitos.substr(0, d.expoente) + sep + d.digitos.substr(d.expoente);
}
} // namespace

double ArredondaPar(double x) {
    // nearbyint follows the current rounding mode, which the program never changes from to-nearest-even.
    return std::nearbyint(x);
}

std::int16_t ParaInteiro16(double x) {
    double r = ArredondaPar(x);
    if (!(r >= -32768.0 && r <= 32767.0)) LancaErro(NumeroErro::EstouroCapacidade);
    return static_cast<std::int16_t>(r);
}

std::int32_t ParaInteiro32(double x) {
    double r = ArredondaPar(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) LancaErro(NumeroErro::EstouroCapacidade);
    return static_cast<std::int32_t>(r);
}

double ParteInteira(double x) { return std::floor(x); }
double Trunca(double x) { return std::trunc(x); }

double DivideVerificado(double numerador, double divisor) {
    if (divisor == 0.0) LancaErro(NumeroErro::DivisaoPorZero);
    return VerificaFinito(numerador / divisor);
}

double VerificaFinito(double x) {
    if (!std::isfinite(x)) LancaErro(NumeroErro::EstouroCapacidade);
    return x;
}

char SeparadorDecimal() { return g_separador; }
void DefineSeparadorDecimal(char separador) { g_separador = separador; }

std::string TextoNumero(double x) { return TextoGeral(x, g_separador); }
std::string TextoNumeroPonto(double x) { return TextoGeral(x, '.'); }

std::string TextoInteiro(double x) {
    if (!std::isfinite(x)) return TextoNumero(x);
    const double r = ArredondaPar(x);
    // Every double of this size is a whole number, so the fixed form without decimals is its exact digits.
    char buf[400];
    const auto fim = std::to_chars(buf, buf + sizeof buf, r == 0 ? 0.0 : r, std::chars_format::fixed, 0).ptr;
    return std::string(buf, fim);
}

std::string Formata(double x, std::string_view padrao) {
    if (!std::isfinite(x)) return TextoNumero(x);
    auto ponto = padrao.find('.');
    std::string_view inteira = padrao.substr(0, ponto);
    std::string_view decimais = ponto == std::string_view::npos ? std::string_view{} : padrao.substr(ponto + 1);
    int minInteiros = 0;
    for (char c : inteira) if (c == '0') ++minInteiros;
    int decObrig = 0, decMax = 0;
    for (char c : decimais) {
        if (c == '0') { ++decObrig; ++decMax; }
        else if (c == '#') ++decMax;
    }
    bool temSeparador = ponto != std::string_view::npos;
    if (decMax == 0) {
        std::string t = TextoInteiro(x);
        const bool negativo = t[0] == '-';
        std::string inteiros = negativo ? t.substr(1) : t;
        if (inteiros == "0" && minInteiros == 0) inteiros.clear();
        while (static_cast<int>(inteiros.size()) < minInteiros) inteiros.insert(inteiros.begin(), '0');
        return (negativo ? "-" : "") + inteiros;
    }

    // Round |x| to decMax decimals, half away from zero, on its 15-digit decimal form.
    Decimal15 d = Decompoe(x);
    bool negativo = x < 0;
    std::string inteiros, fracao;
    if (x == 0) {
        inteiros = "0";
    } else {
        // All digits placed: integer part and fraction.
        std::string todos = d.digitos;
        int pos = d.expoente; // digits before the decimal point
        if (pos <= 0) { todos = std::string(-pos, '0') + todos; pos = 0; }
        if (static_cast<int>(todos.size()) < pos) todos += std::string(pos - todos.size(), '0');
        inteiros = todos.substr(0, pos);
        fracao = todos.substr(pos);
        if (static_cast<int>(fracao.size()) > decMax) {
            bool sobe = fracao[decMax] >= '5';
            fracao.resize(decMax);
            if (sobe) {
                std::string num = inteiros + fracao;
                int i = static_cast<int>(num.size()) - 1;
                while (i >= 0 && num[i] == '9') { num[i] = '0'; --i; }
                if (i < 0) num.insert(num.begin(), '1'); else ++num[i];
                inteiros = num.substr(0, num.size() - fracao.size());
                fracao = num.substr(num.size() - fracao.size());
            }
        }
        if (inteiros.empty()) inteiros = "0";
    }
    // Strip optional trailing decimals.
    while (static_cast<int>(fracao.size()) > decObrig && !fracao.empty() && fracao.back() == '0') fracao.pop_back();
    while (static_cast<int>(fracao.size()) < decObrig) fracao += '0';
    // Integer digits: drop leading zeros down to the pattern's minimum.
    std::size_t p = 0;
    while (p + 1 < inteiros.size() && inteiros[p] == '0') ++p;
    inteiros = inteiros.substr(p);
    if (inteiros == "0" && minInteiros == 0) inteiros.clear();
    while (static_cast<int>(inteiros.size()) < minInteiros) inteiros.insert(inteiros.begin(), '0');

    bool zero = inteiros.find_first_not_of('0') == std::string::npos && fracao.find_first_not_of('0') == std::string::npos;
    std::string out = (negativo && !zero) ? "-" : "";
    out += inteiros;
    if (temSeparador && decMax > 0) {
        out += g_separador;
        out += fracao;
    }
    return out;
}

bool TextoPontoParaNumero(std::string_view texto, double& valor) {
    std::string s(texto);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty()) return false;
    if (s[0] == '.') s.insert(s.begin(), '0');
    else if (s.size() > 1 && s[0] == '-' && s[1] == '.') s.insert(s.begin() + 1, '0');
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // "nan", "inf" and "infinity" are spelt numbers to the parser, but no field holds them.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return false;
    valor = v;
    return true;
}

std::string PadraoDoVeredito(double valor, double limite, std::string_view padrao) {
    if (Formata(valor, padrao) != Formata(limite, padrao) || valor == limite) return std::string(padrao);
    const auto ponto = padrao.find('.');
    const std::string inteira(padrao.substr(0, ponto));
    const std::size_t decimais = ponto == std::string_view::npos ? 0 : padrao.size() - ponto - 1;
    // Seventeen decimals more reach past the 15 digits of any number shown.
    for (std::size_t mais = 1; mais <= 17; ++mais) {
        std::string estendido = inteira + "." + std::string(decimais + mais, '0');
        if (Formata(valor, estendido) != Formata(limite, estendido)) return estendido;
    }
    return std::string(padrao);
}

std::pair<std::string, std::string> TextosDoVeredito(double valor, double limite, std::string_view padrao,
                                                     std::string_view padraoLimite) {
    const std::string p = PadraoDoVeredito(valor, limite, padrao);
    if (p != padrao) return {Formata(valor, p), Formata(limite, p)};
    return {Formata(valor, padrao), padraoLimite.empty() ? TextoNumero(limite) : Formata(limite, padraoLimite)};
}

bool TextoParaNumero(std::string_view texto, double& valor) {
    std::size_t a = texto.find_first_not_of(" \t");
    if (a == std::string_view::npos) return false;
    std::size_t b = texto.find_last_not_of(" \t");
    std::string s(texto.substr(a, b - a + 1));
    for (char& c : s)
        if (c == g_separador || c == ',') c = '.';
    return TextoPontoParaNumero(s, valor);
}

double ValorTexto(std::string_view texto) {
    std::string s;
    bool ponto = false;
    std::size_t i = texto.find_first_not_of(" \t");
    if (i == std::string_view::npos) return 0;
    if (texto[i] == '-' || texto[i] == '+') s += texto[i++];
    for (; i < texto.size(); ++i) {
        char c = texto[i];
        if (c >= '0' && c <= '9') s += c;
        else if ((c == '.' || c == g_separador) && !ponto) { ponto = true; s += '.'; }
        else break;
    }
    double v = 0;
    if (s.empty() || s == "-" || s == "+") return 0;
    std::string t = s[0] == '+' ? s.substr(1) : s;
    if (!t.empty() && t[0] == '.') t.insert(t.begin(), '0');
    if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(t.begin() + 1, '0');
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

} // namespace vendrix
