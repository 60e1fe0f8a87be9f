// Settings kept by the real program, run as a child process, across a
// restart.
#include "GuiTestSupport.h"
#include "ScreenInput.h"

#include "raster/BlackMap.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
constexpr unsigned char kMark[] = {10, 20, 30};
const char* const kTitle = "Zone Painter";

// The real program with its own working folder, settings and state.
class c_Program
{
public:
    c_Program(const std::string& dir, const char* mapFile)
    {
        m_Pid = fork();
        if (m_Pid != 0)
            return;
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        execl(ZONE_PAINTER_PROGRAM, ZONE_PAINTER_PROGRAM, mapFile, static_cast<char*>(nullptr));
        _exit(127);
    }
    ~c_Program()
    {
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }

    // True when it ended by itself, with status 0, within the time.
    bool EndsWell(int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (waitpid(m_Pid, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_Pid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_Pid = -1;
};

bool WaitFor(const std::function<bool()>& done, int seconds = 60)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string Text(const wxRect& rect)
{
    return std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.width) + " x "
         + std::to_string(rect.height);
}

bool ShowsMap(const c_Screen& screen, const wxRect& window)
{
    wxPoint unused;
    return !window.IsEmpty() && FindColour(screen.Grab(window), kMark[0], kMark[1], kMark[2], unused);
}
}

// The first run opens a map and has its window moved as a window manager
// would, and is closed by its close box; the second starts where the first
// was and opens the map again from Open Recent, chosen with the keyboard.
TEST(ProgramSettings, TheWindowsPlaceAndTheRecentMapsSurviveARestart)
{
    const c_Screen screen;
    ASSERT_TRUE(screen.IsOk()) << "no X server with XTest";
    const TempDir dir;
    wxImage map = CreateBlackMap(4096);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            map.SetRGB(x, y, kMark[0], kMark[1], kMark[2]);
    ASSERT_TRUE(SaveFixturePng(map, dir.File("map.png")));
    const wxRect placed(24, 16, 1600, 1000);
    {
        c_Program first(dir.Path(), "map.png");
        ASSERT_TRUE(WaitFor([&] { return ShowsMap(screen, screen.WindowRect(kTitle)); })) << "the map never showed";
        ASSERT_TRUE(screen.MoveWindow(kTitle, placed));
        ASSERT_TRUE(WaitFor([&] { return screen.WindowRect(kTitle) == placed; }, 10)) << Text(screen.WindowRect(kTitle));
        ASSERT_TRUE(screen.CloseWindow(kTitle));
        ASSERT_TRUE(first.EndsWell(20)) << "the program did not end when its window closed";
    }
    EXPECT_TRUE(FileExists(dir.File("config/zone-painter/settings.ini")));

    c_Program second(dir.Path(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return !screen.WindowRect(kTitle).IsEmpty(); })) << "no window";
    EXPECT_TRUE(WaitFor([&] { return screen.WindowRect(kTitle) == placed; }, 10)) << Text(screen.WindowRect(kTitle));
    const wxRect window = screen.WindowRect(kTitle);
    EXPECT_FALSE(ShowsMap(screen, window));
    // Biome, its last item (Open Recent), the first map in it.
    screen.MoveTo(window.GetPosition() + wxPoint(window.width / 2, window.height / 2));
    for (const char* key : {"F10", "Down", "End", "Right", "Return"})
        screen.Press(key);
    EXPECT_TRUE(WaitFor([&] { return ShowsMap(screen, window); })) << "Open Recent did not open the map";
    ASSERT_TRUE(screen.CloseWindow(kTitle));
    EXPECT_TRUE(second.EndsWell(20));
}
