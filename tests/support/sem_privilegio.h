// An ordinary user's rights for root, for the tests of a folder that cannot be written or a file
// that cannot be read: while one of these lives, the calling thread (and every thread it starts)
// has neither the right to write past file permissions nor the right to read and search past them,
// so the kernel refuses it as it refuses any user. Without root nothing changes.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vendrix::teste {

class SemPrivilegio {
public:
    SemPrivilegio() {
        if (::geteuid() != 0 || !Le(antes_)) return;
        __user_cap_data_struct depois[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) depois[i] = antes_[i];
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            depois[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        tirado_ = Grava(depois);
    }
    ~SemPrivilegio() {
        if (tirado_) Grava(antes_);
    }
    SemPrivilegio(const SemPrivilegio&) = delete;
    SemPrivilegio& operator=(const SemPrivilegio&) = delete;

    // Whether file permissions hold for this thread: false only for root whose rights could not be
    // set aside.
    bool PermissoesValem() const { return ::geteuid() != 0 || tirado_; }

private:
    static bool Le(__user_cap_data_struct* dados) {
        __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &cabecalho, dados) == 0;
    }
    static bool Grava(__user_cap_data_struct* dados) {
        __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &cabecalho, dados) == 0;
    }
    __user_cap_data_struct antes_[_LINUX_CAPABILITY_U32S_3]{};
    bool tirado_ = false;
};

} // namespace vendrix::teste
