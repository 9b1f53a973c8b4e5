#include "ui/calculator_launcher.h"

#include <windows.h>

#include <string>

namespace dosivane {
namespace {

// Starts the program at the full path `program` as a normal window with a
// console of its own, inheriting nothing; the path is named as the program to
// run, so that no search path is looked at. True when the process started.
bool StartDetached(const std::wstring& program)
{
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process))
        return false;
    // The calculator runs on its own; the program keeps no hold on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// calc.exe of the system directory, where Windows keeps its calculator; empty
// when the directory cannot be read.
std::wstring SystemCalculator()
{
    wchar_t directory[MAX_PATH];
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::wstring(directory, length) + L"\\calc.exe";
}

} // namespace

void LaunchCalculator()
{
    // The calculator's fixed place, as the program has always named it. No
    // Windows of this century has a calculator there, so the system's own
    // comes next; a failure of both shows nothing.
    if (StartDetached(L"C:\\Windows\\Calc.exe"))
        return;
    if (const std::wstring system = SystemCalculator(); !system.empty())
        StartDetached(system);
}

} // namespace dosivane
