// xwindow: what the smoke test asks of the X server ($DISPLAY) beyond xdotool.
//   xwindow menu COMMAND...  runs the command (keys that pop up a menu), waits until the menu
//                            is drawn and prints its height and a checksum of its picture
//   xwindow shut COMMAND...  runs the command (keys that shut the menu on the screen) and
//                            waits until no menu is left
//   xwindow close WINDOW     asks the window to close, as a window manager's close button
//                            does (WM_DELETE_WINDOW); the test has none

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(30);
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// A colour no menu of the program shows.
constexpr uint32_t kCoverColour = 0xFF00FF;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply* reply) {
    return {reply, &std::free};
}

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;  // 32 bits each, as the server sends a depth of 24
};

class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) throw std::runtime_error("cannot open the display");
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Picture Take(xcb_window_t window) {
        const auto geometry =
            Owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!geometry) throw std::runtime_error("no such window");
        Picture picture{geometry->width, geometry->height, {}};
        const auto image =
            Owned(xcb_get_image_reply(connection_,
                                      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                    geometry->width, geometry->height, ~0u),
                                      nullptr));
        if (!image) throw std::runtime_error("cannot read the window's picture");
        const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
        picture.pixels.assign(data, data + xcb_get_image_data_length(image.get()) / sizeof(uint32_t));
        return picture;
    }

    // A window of one colour over the whole screen, painted by the server. A menu the program
    // maps above it shows that colour until the program has drawn the menu (its windows have
    // no background of their own), whatever the windows below do meanwhile.
    xcb_window_t Cover() {
        const xcb_window_t cover = xcb_generate_id(connection_);
        const uint32_t values[] = {kCoverColour, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, cover, screen_->root, 0, 0,
                          screen_->width_in_pixels, screen_->height_in_pixels, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, cover);
        RoundTrip();
        return cover;
    }

    void Destroy(xcb_window_t window) {
        xcb_destroy_window(connection_, window);
        RoundTrip();
    }

    // The viewable windows no window manager would look after (menus, the cover), bottom to
    // top.
    std::vector<xcb_window_t> Unmanaged() {
        std::vector<xcb_window_t> unmanaged;
        const auto tree =
            Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, screen_->root), nullptr));
        if (!tree) return unmanaged;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto attributes = Owned(xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
            if (attributes && attributes->override_redirect &&
                attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                unmanaged.push_back(children[i]);
        }
        return unmanaged;
    }

    void Close(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        // The server has sent the message before the connection ends.
        RoundTrip();
    }

private:
    void RoundTrip() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_atom_t Atom(const char* name) {
        const auto reply = Owned(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
};

bool Drawn(const Picture& picture) {
    for (const uint32_t pixel : picture.pixels)
        if ((pixel & 0xFFFFFFu) == kCoverColour) return false;
    return !picture.pixels.empty();
}

// FNV-1a over the size and the colours: equal pictures, equal sums.
uint64_t Checksum(const Picture& picture) {
    uint64_t sum = 14695981039346656037u;
    const auto add = [&sum](uint32_t word) {
        for (int byte = 0; byte < 4; ++byte) sum = (sum ^ ((word >> (8 * byte)) & 0xFFu)) * 1099511628211u;
    };
    add(picture.width);
    add(picture.height);
    for (const uint32_t pixel : picture.pixels) add(pixel & 0xFFFFFFu);
    return sum;
}

// Runs the command and waits for it to end; true when it ends with status 0.
bool Run(char* command[]) {
    pid_t child = 0;
    if (posix_spawnp(&child, command[0], nullptr, nullptr, command, environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The picture of the menu the command pops up, once the program has drawn it all.
std::optional<Picture> DrawnMenu(Display& display, xcb_window_t cover, char* command[]) {
    if (!Run(command)) {
        std::cerr << "xwindow: " << command[0] << " failed\n";
        return std::nullopt;
    }
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(kPollInterval);
        const std::vector<xcb_window_t> unmanaged = display.Unmanaged();
        const auto found = std::find(unmanaged.begin(), unmanaged.end(), cover);
        if (found == unmanaged.end() || found + 1 == unmanaged.end()) continue;
        Picture picture = display.Take(*(found + 1));
        if (Drawn(picture)) return picture;
    }
    std::cerr << "xwindow: no menu drawn\n";
    return std::nullopt;
}

bool Menu(Display& display, char* command[]) {
    const xcb_window_t cover = display.Cover();
    const std::optional<Picture> menu = DrawnMenu(display, cover, command);
    display.Destroy(cover);
    if (!menu) return false;
    std::cout << menu->height << ' ' << std::hex << Checksum(*menu) << '\n';
    return true;
}

// The program takes keys that reach a menu still holding the keyboard as the menu's, even
// when it has already shut it: keys after those that shut a menu wait until it is gone.
bool Shut(Display& display, char* command[]) {
    if (!Run(command)) {
        std::cerr << "xwindow: " << command[0] << " failed\n";
        return false;
    }
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (!display.Unmanaged().empty()) {
        if (Clock::now() >= deadline) {
            std::cerr << "xwindow: a menu is still open\n";
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc > 2 ? argv[1] : "";
    if (command != "menu" && command != "shut" && (command != "close" || argc != 3)) {
        std::cerr << "usage: xwindow menu COMMAND..., xwindow shut COMMAND..., xwindow close WINDOW\n";
        return 2;
    }
    try {
        Display display;
        if (command == "menu") return Menu(display, argv + 2) ? 0 : 1;
        if (command == "shut") return Shut(display, argv + 2) ? 0 : 1;
        display.Close(static_cast<xcb_window_t>(std::stoul(argv[2], nullptr, 0)));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "xwindow: " << error.what() << '\n';
        return 1;
    }
}
