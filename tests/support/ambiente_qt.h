// A Qt application for the whole run of a test program: Qt's fonts and images need one to paint
// drawings off screen (a QGuiApplication), the screens need a QApplication. Each program registers it
// once, naming itself; `prepara` runs once the application exists (the conventions its tests run under).
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace vendrix::teste {

template <class Aplicacao = QGuiApplication>
class AmbienteQt : public ::testing::Environment {
public:
    explicit AmbienteQt(const char* nome, std::function<void()> prepara = {})
        : nome_(nome), prepara_(std::move(prepara)) {}
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        argv_[0] = const_cast<char*>(nome_);
        app_ = new Aplicacao(argc_, argv_);
        if (prepara_) prepara_();
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    const char* nome_;
    std::function<void()> prepara_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    Aplicacao* app_ = nullptr;
};

template <class Aplicacao = QGuiApplication>
::testing::Environment* RegistraAmbienteQt(const char* nome, std::function<void()> prepara = {}) {
    return ::testing::AddGlobalTestEnvironment(new AmbienteQt<Aplicacao>(nome, std::move(prepara)));
}

} // namespace vendrix::teste
