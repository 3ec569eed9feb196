// Outside programs run from the tests through the shell: a command with its output and exit status,
// and the independent DXF reader (python3 with ezdxf) running tests/cadengine/dxf_check.py.
// Needs nothing of the program, so the tests of every layer can use it.
#pragma once

#include <string>
#include <vector>

namespace vendrix::teste {

inline constexpr const char* kPython = "/usr/bin/python3";

// A word quoted for the shell, embedded single quotes included.
std::string Aspas(const std::string& s);

// Runs a shell command with its errors joined to its output; the output in `saida`, the exit status
// returned (-1 when it did not run to its end).
int ExecutaComando(const std::string& comando, std::string& saida);

// Whether the independent reader is there to be run.
bool TemEzdxf();

// The reader's check script.
std::string ScriptDxf();

// Runs the check script on a DXF file, each argument passed as one word; its exit status returned,
// its output in `saida`.
int VerificaDxf(const std::string& arquivo, const std::vector<std::string>& argumentos, std::string& saida);

} // namespace vendrix::teste
