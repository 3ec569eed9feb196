// One QApplication for every test of the catalogue editors, on the offscreen platform unless the
// environment names another one.
#include "base/numeros.h"
#include "shell/cad_padrao.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class AmbienteQt : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "vendrix_catalogue_tests";
        static char* argv[] = {nome, nullptr};
        app_ = new QApplication(argc, argv);
        vendrix::DefineSeparadorDecimal(',');
        vendrix::shell::PreparaMotorCad();
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);

} // namespace
