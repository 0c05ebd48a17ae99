#pragma once

#include <windows.h>

#include <string>

namespace pelmora {

// One copy of the program per logon: the first copy holds the named mutex
// "PREVINST:" + title; a later copy finds it taken, asks the running copy's
// main window to come to the front, and ends.
class InstanceGuard {
public:
    explicit InstanceGuard(const std::string& applicationTitle);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // True only when this copy made the mutex itself.
    bool IsFirstInstance() const { return first_; }
    // A later copy: asks the running copy, found by its main window's class
    // and title, to come to the front. Without one, nothing happens.
    void ActivatePreviousInstance() const;

private:
    std::wstring title_;
    HANDLE mutex_ = nullptr;
    bool first_ = false;
};

} // namespace pelmora
