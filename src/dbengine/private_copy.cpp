#include "dbengine/private_copy.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/nomes.h"
#include "dbengine/database.h"
#include "dbengine/file_header.h"
#include "dbengine/name_collation.h"
#include "dbengine/sqlite_util.h"

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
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
// it cannot load must not keep the log from being read). Whether it could: the copy then holds no
// log beside it.
bool MakePlain(const std::string& path) {
    {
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
        if (rc != SQLITE_OK) return false;
    }
    // Closed: a log the engine still kept would stand beside the copy now.
    return !Examina(path + LogSide);
}

// The copy's folder, beside the file: made, opened and held. A cleaner of leftovers may take a
// folder in the instant between its making and its hold: the hold then finds it gone, and another is
// made.
int MakeHeldFolder(const std::string& path, std::string& folder) {
    const fs::path file(path);
    const fs::path where = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string pattern = (where / (file.filename().string() + PrivateCopyMark + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw ErroDoDisco(errno);
        const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            const int cause = errno;
            ::rmdir(pattern.c_str());
            throw ErroDoDisco(cause);
        }
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            folder = pattern;
            return fd;
        }
        ::close(fd);
    }
    throw ErroDoDisco(EEXIST);
}

} // namespace

int LeaveWriteAheadLog(sqlite3* db) {
    // The commit that leaves the log moves no page: with auto-vacuum the engine would move pages to
    // the free ones the header counts, and stop there on a count that is wrong, the log never left.
    // The file keeps its pages as the log made them, the damage among them for the check to find.
    sqlite3_autovacuum_pages(db, [](void*, const char*, unsigned, unsigned, unsigned) { return 0u; }, nullptr, nullptr);
    struct VacuumAgain {
        sqlite3* db;
        ~VacuumAgain() { sqlite3_autovacuum_pages(db, nullptr, nullptr, nullptr); }
    } const vacuumAgain{db};
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA main.journal_mode = DELETE", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    if (rc = sqlite3_step(raw); rc != SQLITE_ROW) return rc;
    // The engine answers with the mode it kept: one it could not leave is another connection's log.
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (!mode || MinusculasAscii(mode) != "delete") return SQLITE_BUSY;
    // The header that leaves the log is committed only as the statement ends, and that commit may fail.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return rc;
    st.reset();
    const char* file = sqlite3_db_filename(db, "main");
    const auto header = file ? ReadHeader(file) : std::nullopt;
    return header && (*header)[18] == 1 && (*header)[19] == 1 ? SQLITE_OK : SQLITE_CORRUPT;
}

bool HeaderSaysLog(const FileHeader& header) { return header[19] == 2; }

bool KeepsWriteAheadLog(const std::string& path) {
    if (!ExaminaDestino(path)) return false;
    const auto header = ReadHeader(path);
    return header && HeaderSaysLog(*header);
}

std::vector<std::string> ForeignLog(const std::string& path) {
    std::vector<std::string> found;
    for (const char* side : {LogSide, "-shm"})
        if (const auto st = Examina(path + side); st && S_ISREG(st->st_mode)) found.push_back(path + side);
    if (found.empty() || KeepsWriteAheadLog(path)) return {};
    return found;
}

PrivateCopy::PrivateCopy(const std::string& path) {
    // A log beside the file that is a link or no plain file is not followed, as no open follows it.
    if (const auto companion = Database::UnsafeCompanion(path))
        throw ErroExecucao(NumeroErro::ArquivoDanificado, UnsafeCompanionText(*companion));
    hold_ = MakeHeldFolder(path, folder_);
    path_ = (fs::path(folder_) / fs::path(path).filename()).string();
    try {
        CopyBytes(path, path_);
        if (const auto log = Examina(path + LogSide); log && S_ISREG(log->st_mode)) CopyBytes(path + LogSide, path_ + LogSide);
        plain_ = MakePlain(path_);
    } catch (...) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
        ::close(hold_);
        throw;
    }
}

PrivateCopy::~PrivateCopy() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
    ::close(hold_);
}

void PrivateCopy::RemoveLeftovers(const std::string& path) {
    const fs::path file(path);
    const fs::path where = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + PrivateCopyMark;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec))
        if (const auto name = it->path().filename().string(); name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0)
            names.push_back(name);
    for (const auto& name : names) {
        const fs::path folder = where / name;
        const Descriptor held{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        // A living copy's owner holds its folder; one that went without removing it holds nothing.
        struct stat opened {}, now {};
        if (held.fd < 0 || ::flock(held.fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(held.fd, &opened) != 0 ||
            ::lstat(folder.c_str(), &now) != 0 || !MesmoArquivo(opened, now))
            continue;
        fs::remove_all(folder, ec);
    }
}

} // namespace vendrix::db
