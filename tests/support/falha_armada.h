// A fault of the test shims chosen by a row of a table of cases: made when the row arms it, alive
// until the row lets it go, with the count of the calls it refused.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace vendrix::teste {

class FalhaArmada {
public:
    FalhaArmada() = default;
    FalhaArmada(FalhaArmada&&) = default;
    FalhaArmada& operator=(FalhaArmada&&) = default;
    FalhaArmada(const FalhaArmada&) = delete;
    FalhaArmada& operator=(const FalhaArmada&) = delete;
    // A fault of type `Falha` (ExameRecusado, DescargaRecusada, ...) made from `argumentos`.
    template <class Falha, class... Argumentos>
    static FalhaArmada De(Argumentos&&... argumentos) {
        auto falha = std::make_shared<Falha>(std::forward<Argumentos>(argumentos)...);
        FalhaArmada a;
        a.recusados_ = [f = falha.get()] { return f->Recusados(); };
        a.viva_ = std::move(falha);
        return a;
    }
    bool Armada() const { return viva_ != nullptr; }
    // The calls it refused, counted until it was let go.
    int Recusados() const { return viva_ ? recusados_() : contagem_; }
    void Solta() {
        if (!viva_) return;
        contagem_ = recusados_();
        viva_.reset();
    }

private:
    std::shared_ptr<void> viva_;
    std::function<int()> recusados_;
    int contagem_ = 0;
};

} // namespace vendrix::teste
