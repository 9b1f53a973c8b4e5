// Stands in for the calculator in the Windows launcher tests: appends the
// path it was started from, and a line end, to the file that
// DOSIVANE_STAND_IN_LOG names, then ends. A GUI program, so that starting it
// opens no console.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t log[MAX_PATH];
    wchar_t self[MAX_PATH];
    if (GetEnvironmentVariableW(L"DOSIVANE_STAND_IN_LOG", log, MAX_PATH) == 0
        || GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
        return 1;
    char line[4 * MAX_PATH];
    const int length = WideCharToMultiByte(CP_UTF8, 0, self, -1, line, sizeof line - 1, nullptr, nullptr);
    if (length <= 0)
        return 1;
    line[length - 1] = '\n';
    const HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
    return 0;
}
