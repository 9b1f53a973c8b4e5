// The start-up measurement on Windows (bench/startup-windows.sh): a
// small console launcher, so that neither the program nor the bare floor
// carries measuring code.
//   windows_startup_probe PROGRAM [ARGUMENTS...]
// starts PROGRAM and writes on standard output one line
//   dosivane-probe first-paint-ms <ms> peak-working-set-kib <KiB> visible-ms <ms> idle-ms <ms>
// then closes it politely. Any failure or time-out is reported on standard
// error with exit code 1; the program is then ended by force.
//
// "First paint" is the time from just before CreateProcessW until all of:
//  - the process has finished start-up: WaitForInputIdle has returned, that is
//    its GUI thread asked for a message and found none pending (idle-ms). A
//    visible window with an invalid region always has a WM_PAINT pending, so
//    once the window is shown this happens only after its first paint;
//  - a top-level window of the process is visible (EnumWindows, looked for
//    once the idle signal has come, then every millisecond; visible-ms);
//  - since the idle signal is given only once and can come before the window
//    is shown (under wine it does for Qt programs, by some tens of
//    milliseconds: the message queue found empty during initialisation), that
//    window has no update region left (GetUpdateRect), and its thread has
//    answered a WM_NULL sent to it: a thread takes sent messages only between
//    messages, so the WM_PAINT handler that emptied the update region (Qt
//    paints and flushes inside it) has returned.
// The figure thus includes process creation, loading, the toolkit's start-up,
// the creation of the windows and their first paint, as the first paint
// event seen by the Linux probe does.
//
// Peak working set: GetProcessMemoryInfo's PeakWorkingSetSize, read while the
// program runs, then every few milliseconds while it closes after WM_CLOSE has
// been posted to its top-level windows; the largest value is kept. (Under wine
// the counters of a process that has ended read as zero, and while it runs
// PeakWorkingSetSize is the peak resident set of its Unix process.)
#include <windows.h>

#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD StartTimeoutMs = 60000;
constexpr DWORD CloseTimeoutMs = 20000;

struct Clock {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};

    Clock()
    {
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
    }
    double ElapsedMs() const
    {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 /
               static_cast<double>(frequency.QuadPart);
    }
};

// Quotes one argument the way CommandLineToArgvW and the C runtime split it.
std::wstring Quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(2 * backslashes, L'\\');
    result += L'"';
    return result;
}

struct WindowSearch {
    DWORD processId;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && (!search->visibleOnly || IsWindowVisible(window))) {
        search->found.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD processId, bool visibleOnly)
{
    WindowSearch search{processId, visibleOnly, {}};
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SIZE_T PeakWorkingSet(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        return 0;
    }
    return counters.PeakWorkingSetSize;
}

int Fail(const PROCESS_INFORMATION& child, const char* message)
{
    std::fprintf(stderr, "windows_startup_probe: %s (error %lu)\n", message, GetLastError());
    if (child.hProcess != nullptr) {
        TerminateProcess(child.hProcess, 1);
        WaitForSingleObject(child.hProcess, 5000);
    }
    return 1;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 2) {
        std::fprintf(stderr, "usage: windows_startup_probe PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    std::wstring commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += L' ';
        }
        commandLine += Quoted(argv[i]);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const Clock clock;
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child)) {
        return Fail(child, "CreateProcessW failed");
    }
    auto remaining = [&clock](DWORD limit) {
        const double elapsed = clock.ElapsedMs();
        return elapsed >= limit ? DWORD{0} : static_cast<DWORD>(limit - elapsed);
    };
    auto exited = [&child] { return WaitForSingleObject(child.hProcess, 0) == WAIT_OBJECT_0; };

    // Start-up: the idle signal, waited for without polling.
    const DWORD idle = WaitForInputIdle(child.hProcess, StartTimeoutMs);
    if (idle == WAIT_TIMEOUT) {
        return Fail(child, "no input idle within the time limit");
    }
    if (idle != 0) {
        return Fail(child, "WaitForInputIdle failed");
    }
    const double idleMs = clock.ElapsedMs();

    // A visible top-level window.
    HWND window = nullptr;
    double visibleMs = 0;
    for (;;) {
        const std::vector<HWND> visible = TopLevelWindows(child.dwProcessId, true);
        if (!visible.empty()) {
            window = visible.front();
            visibleMs = clock.ElapsedMs();
            break;
        }
        if (exited()) {
            return Fail(child, "the program ended before showing a window");
        }
        if (remaining(StartTimeoutMs) == 0) {
            return Fail(child, "no visible window within the time limit");
        }
        Sleep(1);
    }

    // Its first paint handled.
    for (;;) {
        if (!GetUpdateRect(window, nullptr, FALSE)) {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, remaining(StartTimeoutMs), &answer) != 0) {
                break;
            }
            return Fail(child, "the window did not answer within the time limit");
        }
        if (exited()) {
            return Fail(child, "the program ended before its first paint");
        }
        if (remaining(StartTimeoutMs) == 0) {
            return Fail(child, "no first paint within the time limit");
        }
        Sleep(1);
    }
    const double firstPaintMs = clock.ElapsedMs();

    SIZE_T peak = PeakWorkingSet(child.hProcess);
    for (HWND topLevel : TopLevelWindows(child.dwProcessId, true)) {
        PostMessageW(topLevel, WM_CLOSE, 0, 0);
    }
    const Clock closing;
    for (;;) {
        const DWORD wait = WaitForSingleObject(child.hProcess, 5);
        if (wait == WAIT_OBJECT_0) {
            break;
        }
        if (wait != WAIT_TIMEOUT) {
            return Fail(child, "waiting for the program to end failed");
        }
        const SIZE_T now = PeakWorkingSet(child.hProcess);
        peak = now > peak ? now : peak;
        if (closing.ElapsedMs() >= CloseTimeoutMs) {
            return Fail(child, "the program did not end after WM_CLOSE");
        }
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    if (exitCode != 0) {
        std::fprintf(stderr, "windows_startup_probe: the program ended with code %lu\n", exitCode);
        return 1;
    }
    if (peak == 0) {
        std::fprintf(stderr, "windows_startup_probe: no peak working set could be read\n");
        return 1;
    }
    std::printf("dosivane-probe first-paint-ms %.1f peak-working-set-kib %llu visible-ms %.1f idle-ms %.1f\n",
                firstPaintMs, static_cast<unsigned long long>(peak / 1024), visibleMs, idleMs);
    return 0;
}
