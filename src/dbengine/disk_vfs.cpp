// The file system layer the program's connections open their files through: the system's own, with
// six differences. The engine takes a read the system refused with an input/output error for a sign
// of a damaged file and reports the statement as such; a read the disk refused is the disk's, said
// with its cause, and the file is not sent to a repair for it. Before a write the engine looks at the
// file's path to learn whether the file was replaced or removed, and takes a look the disk refused
// for a file moved away: that look is the disk's error too. And the cause of every operation the
// disk refuses is kept here, since the engine loses some (a sync refused as a commit ends). The engine
// opens a file it could not open for writing (the database, its journal, its log, the log's index) for
// reading only, whatever the reason, and keeps no word of it: that retry is refused here unless the
// first refusal forbids writing, so such a file is the disk's failed open, with the cause the system
// first gave, never a file taken up read-only. And the engine's own looks
// (whether a journal waits to be rolled back, each folder on a file's path) follow the program's one
// rule for "not there": any other look refused is the disk's error, with its cause. And a connection
// whose file was moved away from its path (a repair keeps the original under another name) never
// takes the journal or log that now stands at that path for its own: that one belongs to the file
// in its place, and played back or removed it would spoil both.
#include "dbengine/sqlite_util.h"

#include "base/erro_disco.h"
#include "base/exame_caminho.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vendrix::db {

namespace {

constexpr const char* VfsName = "vendrix-disco";

sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_vfs{};

// The system's file, laid out right after this one in the block the engine allocates.
struct DiskFile {
    sqlite3_file base;
    int refused;      // the system's error of the last read or look refused and not yet taken, or 0
    const char* path; // the main file's name, as the engine keeps it while the file is open; else null
    dev_t device;     // where that file was found at its open (`found`)
    ino_t inode;
    bool found;
    const char* journal; // a main file's journal and log, as the engine names them; else null
    const char* log;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<DiskFile*>(f)->Real(); }

// The main files open, by which a journal or log the engine names is told to be one connection's:
// the engine passes each connection's own text of the name, so the text's address, not its letters,
// says whose it is (two connections to one path, one of them to a file since moved, name it alike).
std::mutex g_mainFilesGuard;
std::vector<DiskFile*> g_mainFiles;

void Register(DiskFile* file) {
    std::lock_guard<std::mutex> guard(g_mainFilesGuard);
    g_mainFiles.push_back(file);
}

void Unregister(DiskFile* file) {
    std::lock_guard<std::mutex> guard(g_mainFilesGuard);
    g_mainFiles.erase(std::remove(g_mainFiles.begin(), g_mainFiles.end(), file), g_mainFiles.end());
}

// The main file open whose own journal or log the engine names by `path`; null for any other path.
// The connection that names it holds that main file open meanwhile.
DiskFile* OwnerOf(const char* path) {
    std::lock_guard<std::mutex> guard(g_mainFilesGuard);
    for (DiskFile* file : g_mainFiles)
        if (path && (file->journal == path || file->log == path)) return file;
    return nullptr;
}

// The system's open, as the engine calls it, and the error of the first open it refused on this
// thread since it was cleared. The engine opens a file it could not open for writing (the database,
// its journal, its log, the log's shared index) for reading only, whatever the reason, and keeps no
// word of it: that retry is refused here with the cause of the open it follows, unless that cause
// forbids writing, so a file the disk would not open is the disk's failed open with its cause, never
// one taken up read-only (a log or an index taken so leaves a database that cannot be written).
using SystemOpen = int (*)(const char*, int, int);
SystemOpen g_systemOpen = nullptr;
thread_local int t_openRefused = 0;
struct RefusedWrite {
    std::string path;
    int cause = 0;
};
thread_local RefusedWrite t_writeRefused;
// The descriptor of the last open the system made on this thread: the file an open of the engine's
// took, which a look at its path, made after, may no longer find there.
thread_local int t_opened = -1;

int NotedOpen(const char* path, int flags, int mode) {
    const bool forReading = (flags & O_ACCMODE) == O_RDONLY && !(flags & O_CREAT);
    const int before = std::exchange(t_writeRefused.cause, 0);
    if (forReading && before && !ReadOnlyCause(before) && t_writeRefused.path == path) {
        errno = before;
        return -1;
    }
    const int fd = g_systemOpen(path, flags, mode);
    if (fd >= 0) {
        t_opened = fd;
        return fd;
    }
    const int cause = errno;
    if (!t_openRefused) t_openRefused = cause;
    if (!forReading) t_writeRefused = {path, cause};
    errno = cause;
    return fd;
}

// The engine's looks at a file, by its path (stat) or at the open file (fstat), go through these,
// which keep the cause of the last one refused on this thread for a reason other than "not there"
// (0 when none since it was cleared): a look the engine makes while it opens a file, whose refusal
// it would let pass, fails the open instead.
using SystemStat = int (*)(const char*, struct stat*);
using SystemFstat = int (*)(int, struct stat*);
SystemStat g_systemStat = nullptr;
SystemFstat g_systemFstat = nullptr;
thread_local int t_lookRefused = 0;

int NotedLook(int rc) {
    if (rc != 0 && !NadaNoCaminho(errno)) t_lookRefused = errno;
    return rc;
}
int NotedStat(const char* path, struct stat* st) { return NotedLook(g_systemStat(path, st)); }
int NotedFstat(int fd, struct stat* st) { return NotedLook(g_systemFstat(fd, st)); }

// Sets the engine's system call `name` to `noted`, keeping the system's own in `system`; the system's
// stays when the engine will not let it be replaced.
template <class Call>
void NoteSystemCall(const char* name, Call& system, Call noted) {
    system = reinterpret_cast<Call>(g_system->xGetSystemCall(g_system, name));
    if (system && g_system->xSetSystemCall(g_system, name, reinterpret_cast<sqlite3_syscall_ptr>(noted)) != SQLITE_OK)
        system = nullptr;
}

// The system's error of the last operation on a file (the database, its journal) the disk refused on
// this thread and not yet taken, or 0. The engine keeps it only for the failures of some statements:
// a sync refused while a commit ends reaches the caller without it.
thread_local int t_refused = 0;

// `rc`, an operation's result; a failure of the system's is noted with its cause.
int Noted(int rc) {
    if ((rc & 0xFF) == SQLITE_IOERR && rc != SQLITE_IOERR_SHORT_READ) {
        const int cause = errno;
        t_refused = cause ? cause : EIO;
        errno = cause;
    }
    return rc;
}

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    const int rc = Noted(Real(f)->pMethods->xRead(Real(f), buffer, amount, offset));
    if ((rc & 0xFF) == SQLITE_IOERR && rc != SQLITE_IOERR_SHORT_READ) reinterpret_cast<DiskFile*>(f)->refused = t_refused;
    return rc == SQLITE_IOERR_CORRUPTFS ? SQLITE_IOERR_READ : rc;
}

// One look at the path of `file`, by the program's rule: whether the file the connection opened
// stands there still (`same`; not when nothing stands there), or the disk's error for a look it
// refused, its cause kept.
int LookAtPath(DiskFile* file, bool* same) {
    *same = false;
    struct stat st {};
    if (::stat(file->path, &st) != 0) {
        const int cause = errno;
        if (NadaNoCaminho(cause)) return SQLITE_OK;
        file->refused = t_refused = cause;
        errno = cause;
        return SQLITE_IOERR_FSTAT;
    }
    *same = file->found && st.st_dev == file->device && st.st_ino == file->inode;
    return SQLITE_OK;
}

// Whether the file was moved away since its open, as the engine asks before a write. A path the
// disk would not look at is the disk's error, not a file gone; a file found in its place, where the
// engine's own look failed, was not moved.
int HasMoved(DiskFile* file, int* moved) {
    const int rc = file->Real()->pMethods->xFileControl(file->Real(), SQLITE_FCNTL_HAS_MOVED, moved);
    if (rc != SQLITE_OK || !*moved || !file->path) return rc;
    bool same = false;
    if (const int looked = LookAtPath(file, &same); looked != SQLITE_OK) return looked;
    if (same) *moved = 0;
    return rc;
}

// Whether the journal or log the engine names for `owner` stands at the path of a file other than the
// one the connection holds: its main file was moved away (another file may stand in its place, whose
// journal or log that is) or removed. One look at the path, by the program's rule: a look the disk
// refused is its error (the result), never a file moved.
int ForeignSide(DiskFile* owner, bool* foreign) {
    *foreign = false;
    if (!owner->found) {
        int moved = 0;
        const int rc = HasMoved(owner, &moved);
        *foreign = rc == SQLITE_OK && moved;
        return rc == SQLITE_NOTFOUND ? SQLITE_OK : rc;
    }
    bool same = false;
    const int rc = LookAtPath(owner, &same);
    *foreign = rc == SQLITE_OK && !same;
    return rc;
}

int FileControl(sqlite3_file* f, int op, void* arg) {
    if (op == SQLITE_FCNTL_HAS_MOVED) return HasMoved(reinterpret_cast<DiskFile*>(f), static_cast<int*>(arg));
    if (op == FcntlTakeRefusedRead) {
        *static_cast<int*>(arg) = std::exchange(reinterpret_cast<DiskFile*>(f)->refused, 0);
        return SQLITE_OK;
    }
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}

// The log's shared index, which the engine opens with its first map: an open of it the system
// refused keeps its cause, as the files' own opens do.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    if (Real(f)->pMethods->iVersion < 2) return SQLITE_IOERR;
    t_openRefused = 0;
    const int rc = Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
    const int refused = std::exchange(t_openRefused, 0);
    if (refused && rc != SQLITE_OK && (rc & 0xFF) != SQLITE_READONLY) {
        t_refused = refused;
        errno = refused;
    }
    return rc;
}

int Close(sqlite3_file* f) {
    if (reinterpret_cast<DiskFile*>(f)->journal) Unregister(reinterpret_cast<DiskFile*>(f));
    const int rc = Real(f)->pMethods->xClose(Real(f));
    f->pMethods = nullptr;
    return rc;
}

const sqlite3_io_methods g_methods = {
    3,
    Close,
    Read,
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Noted(Real(f)->pMethods->xWrite(Real(f), b, n, o)); },
    [](sqlite3_file* f, sqlite3_int64 size) { return Noted(Real(f)->pMethods->xTruncate(Real(f), size)); },
    [](sqlite3_file* f, int flags) { return Noted(Real(f)->pMethods->xSync(Real(f), flags)); },
    [](sqlite3_file* f, sqlite3_int64* size) { return Noted(Real(f)->pMethods->xFileSize(Real(f), size)); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    FileControl,
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    ShmMap,
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->iVersion >= 2 ? Real(f)->pMethods->xShmLock(Real(f), offset, n, flags) : SQLITE_IOERR;
    },
    [](sqlite3_file* f) {
        if (Real(f)->pMethods->iVersion >= 2) Real(f)->pMethods->xShmBarrier(Real(f));
    },
    [](sqlite3_file* f, int remove) {
        return Real(f)->pMethods->iVersion >= 2 ? Real(f)->pMethods->xShmUnmap(Real(f), remove) : SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** p) {
        if (Real(f)->pMethods->iVersion >= 3) return Real(f)->pMethods->xFetch(Real(f), offset, amount, p);
        *p = nullptr;
        return SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
        return Real(f)->pMethods->iVersion >= 3 ? Real(f)->pMethods->xUnfetch(Real(f), offset, p) : SQLITE_OK;
    },
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<DiskFile*>(f);
    file->base.pMethods = nullptr;
    file->refused = 0;
    file->path = nullptr;
    file->found = false;
    file->journal = file->log = nullptr;
    const bool mainFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    int opened = 0;
    t_openRefused = 0;
    t_lookRefused = 0;
    t_opened = -1;
    // A look at the file the system refused while opening it keeps its cause as a refused read does.
    const int rc = Noted(g_system->xOpen(g_system, name, file->Real(), flags, &opened));
    // The main file opened, as the system knows it, never as its path may answer after (another file
    // moved there meanwhile); looked for by its path when the engine took up a descriptor it held
    // already, the same file at the path then.
    struct stat st {};
    const int descriptor = std::exchange(t_opened, -1);
    const int looked = rc != SQLITE_OK || !name || !mainFile ? -1
                       : descriptor >= 0                     ? ::fstat(descriptor, &st)
                                                             : ::stat(name, &st);
    const int refused = std::exchange(t_openRefused, 0);
    const int lookRefused = std::exchange(t_lookRefused, 0);
    if (outFlags) *outFlags = opened;
    if (file->Real()->pMethods) file->base.pMethods = &g_methods;
    if (rc == SQLITE_OK && lookRefused) {
        Close(f);
        t_refused = lookRefused;
        errno = lookRefused;
        return SQLITE_IOERR_FSTAT;
    }
    // A file the system would not open or make (the database, its journal, its log) keeps its cause.
    if (refused && rc != SQLITE_OK) t_refused = refused;
    if (rc == SQLITE_OK && name && mainFile) {
        file->path = name;
        if (looked == 0) {
            file->found = true;
            file->device = st.st_dev;
            file->inode = st.st_ino;
        } else if (const int cause = errno; !NadaNoCaminho(cause)) {
            Close(f);
            t_refused = cause;
            errno = cause;
            return SQLITE_IOERR_FSTAT;
        }
        file->journal = sqlite3_filename_journal(name);
        file->log = sqlite3_filename_wal(name);
        Register(file);
    }
    return rc;
}

// Whether a file is there, or may be read and written, as the engine asks before it reads (a journal
// left to roll back, a write-ahead log). The system's answer takes every refused look for "no": the
// answer is given by the program's one rule instead, and a look the disk refused is the disk's error.
int Access(sqlite3_vfs*, const char* path, int flags, int* out) {
    *out = 0;
    struct stat st {};
    if (flags == SQLITE_ACCESS_EXISTS ? ::stat(path, &st) == 0 : ::access(path, R_OK | W_OK) == 0) {
        // The journal or log at the path of a file moved away is not this connection's, whose file
        // holds every page it wrote: none waits to be played back into it. Asked only of one that
        // stands there, so the look at the main file is no cost of every read.
        if (DiskFile* owner = OwnerOf(path)) {
            bool foreign = false;
            if (const int rc = ForeignSide(owner, &foreign); rc != SQLITE_OK || foreign) return rc;
        }
        // An empty file is no journal: the engine's own rule.
        *out = flags != SQLITE_ACCESS_EXISTS || !S_ISREG(st.st_mode) || st.st_size > 0;
        return SQLITE_OK;
    }
    const int cause = errno;
    if (NadaNoCaminho(cause) || (flags != SQLITE_ACCESS_EXISTS && ReadOnlyCause(cause))) return SQLITE_OK;
    t_refused = cause;
    errno = cause;
    return SQLITE_IOERR_ACCESS;
}

// The file's full name, which the system finds by looking at each folder on the way: a look it was
// refused fails the open, and its cause is kept.
int FullPathname(sqlite3_vfs*, const char* path, int size, char* out) {
    errno = 0;
    const int rc = g_system->xFullPathname(g_system, path, size, out);
    if (const int cause = errno; (rc & 0xFF) == SQLITE_CANTOPEN && cause) t_refused = cause;
    return rc;
}

} // namespace

const char* DiskVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_system = sqlite3_vfs_find(nullptr);
        if (!g_system) return;
        g_vfs = *g_system;
        g_vfs.pNext = nullptr;
        g_vfs.zName = VfsName;
        g_vfs.szOsFile = static_cast<int>(sizeof(DiskFile)) + g_system->szOsFile;
        g_vfs.xOpen = Open;
        g_vfs.xAccess = Access;
        g_vfs.xFullPathname = FullPathname;
        // The engine's opens go through NotedOpen, which keeps the cause of a refused one, and its looks
        // through NotedStat and NotedFstat.
        if (g_system->iVersion >= 3 && g_system->xGetSystemCall && g_system->xSetSystemCall) {
            NoteSystemCall("open", g_systemOpen, &NotedOpen);
            NoteSystemCall("stat", g_systemStat, &NotedStat);
            NoteSystemCall("fstat", g_systemFstat, &NotedFstat);
        }
        if (sqlite3_vfs_register(&g_vfs, 0) != SQLITE_OK) g_system = nullptr;
    });
    return g_system ? VfsName : nullptr;
}

int TakeRefusedOperation() { return std::exchange(t_refused, 0); }

bool ReadOnlyCause(int systemError) { return systemError == EACCES || systemError == EPERM || systemError == EROFS; }

int TakeRefusedRead(sqlite3* db) {
    int cause = 0;
    if (db && sqlite3_file_control(db, "main", FcntlTakeRefusedRead, &cause) != SQLITE_OK) cause = 0;
    return cause;
}

void RaiseRefusedRead(int cause) {
    TakeRefusedOperation();
    throw ErroDoDisco(cause);
}

} // namespace vendrix::db
