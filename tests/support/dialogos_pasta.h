// Scripted dialogs that note, as each box comes up, whether another process could take the data
// folder for a calculation of its own: no box may keep such a run waiting for the user.
#pragma once

#include "base/dialogos.h"
#include "data/trava_dados.h"

#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vendrix::teste {

struct DialogosComPasta : DialogosRoteirizados {
    explicit DialogosComPasta(const std::string& pastaDados) : trava(pastaDados + ArquivoTrava) {}
    std::int32_t Mostra(const Mensagem& m) override {
        // Another open of the lock file, as another process has it.
        const int fd = ::open(trava.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        PastaLivre.push_back(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
        if (fd >= 0) ::close(fd);
        return DialogosRoteirizados::Mostra(m);
    }
    std::string trava;
    std::vector<bool> PastaLivre; // one per box shown
};

} // namespace vendrix::teste
