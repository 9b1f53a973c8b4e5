#include "ui/calculator_launcher.h"

#include <windows.h>

#include <string>

namespace dosivane {
namespace {

// The calculator's fixed place, as the program has always named it.
constexpr char CalculatorCommand[] = "C:\\Windows\\Calc.exe";

// Starts the program at the fixed place, as a normal window with a console of
// its own, inheriting nothing. True when the process started.
bool StartFixedCalculator()
{
    // CreateProcessA may write into the command line, so it gets a buffer of its own.
    char commandLine[513] = {};
    static_assert(sizeof CalculatorCommand <= sizeof commandLine);
    std::char_traits<char>::copy(commandLine, CalculatorCommand, sizeof CalculatorCommand);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process))
        return false;
    // The calculator runs on its own; the program keeps no hold on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Starts calc.exe of the system directory, named in full as the program to
// run, so that no search path is looked at.
void StartSystemCalculator()
{
    wchar_t directory[MAX_PATH];
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const std::wstring program = std::wstring(directory, length) + L"\\calc.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process))
        return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace

void LaunchCalculator()
{
    // No Windows of this century has a calculator at the fixed place, so the
    // system's own comes next; a failure of both shows nothing.
    if (!StartFixedCalculator())
        StartSystemCalculator();
}

} // namespace dosivane
