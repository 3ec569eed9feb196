// A folder of its own for each test of files, emptied before the test and removed after it, and
// the error a step raises.
#pragma once

#include "base/erro.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace vendrix::teste {

struct PastaTeste {
    std::filesystem::path p;
    PastaTeste() {
        p = std::filesystem::temp_directory_path() /
            ("vendrix_db_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
    }
    ~PastaTeste() {
        // A test may have taken the folder's rights away.
        std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(p);
    }
    std::string operator/(const char* n) const { return (p / n).string(); }
};

// The error a step raises, or nothing.
inline std::optional<ErroExecucao> ErroDe(const std::function<void()>& passo) {
    try {
        passo();
    } catch (const ErroExecucao& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace vendrix::teste
