#include "dbengine/private_copy.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "dbengine/database.h"
#include "dbengine/file_header.h"
#include "dbengine/name_collation.h"
#include "dbengine/sqlite_util.h"

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrix::db {

namespace fs = std::filesystem;

namespace {

constexpr const char* LogSide = "-wal";

// Closes a descriptor when it goes.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Copies the whole file at `from` into a new file at `to`. A read or a write the disk refuses is
// the disk's error.
void CopyBytes(const std::string& from, const std::string& to) {
    const Descriptor in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) throw ErroDoDisco(errno);
    const Descriptor out{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (out.fd < 0) throw ErroDoDisco(errno);
    std::vector<char> block(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in.fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ErroDoDisco(errno);
        if (n == 0) return;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, block.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) throw ErroDoDisco(w < 0 ? errno : EIO);
            done += w;
        }
    }
}

// Puts the copy at `path` back in the rollback journal, its log's commits in it, through a
// connection that runs nothing stored in the file and loads what of its schema it can (a definition
// it cannot load must not keep the log from being read). Whether it could.
bool MakePlain(const std::string& path) {
    sqlite3* h = nullptr;
    TakeRefusedOperation();
    const int opened = sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, DiskVfs());
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(h, sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        if (const int cause = TakeRefusedOperation()) throw ErroDoDisco(cause);
        return false;
    }
    int tolerant = 0;
    if (!DistrustStoredSql(h) || sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, &tolerant) != SQLITE_OK ||
        tolerant != 1)
        return false;
    RegisterNameCollation(h);
    const int rc = LeaveWriteAheadLog(h);
    if (const int cause = DiskCause(h, rc)) throw ErroDoDisco(cause);
    return rc == SQLITE_OK;
}

} // namespace

bool KeepsWriteAheadLog(const std::string& path) {
    if (const auto log = Examina(path + LogSide); log && S_ISREG(log->st_mode)) return true;
    // No file, no log to read it through.
    if (!ExaminaDestino(path)) return false;
    const auto header = ReadHeader(path);
    return header && ((*header)[18] == 2 || (*header)[19] == 2);
}

PrivateCopy::PrivateCopy(const std::string& path) {
    // A log beside the file that is a link or no plain file is not followed, as no open follows it.
    if (const auto companion = Database::UnsafeCompanion(path))
        throw ErroExecucao(NumeroErro::ArquivoDanificado, UnsafeCompanionText(*companion));
    std::string pattern = (fs::temp_directory_path() / "vendrix-leitura-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw ErroDoDisco(errno);
    folder_ = pattern;
    path_ = (fs::path(folder_) / fs::path(path).filename()).string();
    try {
        CopyBytes(path, path_);
        if (const auto log = Examina(path + LogSide); log && S_ISREG(log->st_mode)) CopyBytes(path + LogSide, path_ + LogSide);
        plain_ = MakePlain(path_);
    } catch (...) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
        throw;
    }
}

PrivateCopy::~PrivateCopy() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

} // namespace vendrix::db
