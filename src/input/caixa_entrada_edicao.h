// An entry box as the edit modes of the record screens see it (text, editing allowed, style, focus).
#pragma once

#include "input/caixa_entrada.h"
#include "shell/modos_edicao.h"

namespace vendrix {

class CaixaEntradaEdicao : public shell::CaixaEdicao {
public:
    explicit CaixaEntradaEdicao(CaixaEntrada* caixa = nullptr) : caixa_(caixa) {}
    void DefineTexto(const QString& texto) override { caixa_->DefineTexto(texto); }
    void PermiteEdicao(bool permite) override { caixa_->DefinePermiteEdicao(permite); }
    void DefineEstilo(int estilo) override { caixa_->DefineEstilo(estilo); }
    void Foca() override { caixa_->setFocus(); }

private:
    CaixaEntrada* caixa_;
};

} // namespace vendrix
