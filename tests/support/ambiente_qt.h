// A Qt application for the whole run of a test program that paints drawings off screen: Qt's fonts
// and images need one. Each program registers it once, naming itself.
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace vendrix::teste {

class AmbienteQt : public ::testing::Environment {
public:
    explicit AmbienteQt(const char* nome) : nome_(nome) {}
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        argv_[0] = const_cast<char*>(nome_);
        app_ = new QGuiApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    const char* nome_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    QGuiApplication* app_ = nullptr;
};

inline ::testing::Environment* RegistraAmbienteQt(const char* nome) {
    return ::testing::AddGlobalTestEnvironment(new AmbienteQt(nome));
}

} // namespace vendrix::teste
