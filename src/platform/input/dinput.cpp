/*
 * Emulates the DirectInput 8 joystick interface on top of SDL game controllers, plus an optional
 * virtual pad whose state comes from a callback. DirectInput8Create hands out an Input object. Its
 * EnumDevices lists the virtual pad first and then each attached SDL game controller, putting the
 * index into the instance GUID's Data1, and CreateDevice opens a Device from that index. A Device
 * must be acquired before GetDeviceState fills a DIJOYSTATE2 from the controller or the callback.
 * Controller hot-plug events and virtual-pad changes both bump a counter that
 * ControllerChangeCount exposes.
 */
#include "platform/input/dinput.h"
#include "platform/input/hooks.h"
#include "platform/win/window.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

const GUID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_Joystick = {
    0x6F1D2B70, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// Only the size is filled in; SetDataFormat accepts any format, and the state is always written as
// DIJOYSTATE2.
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT)};

namespace {

// Set through SetControllersDisabled; it hides real controllers from enumeration but leaves the
// virtual pad.
bool g_disabled = false;
std::function<void(DIJOYSTATE2 &)> g_virtual;
// SDL may deliver device events from its own threads.
std::atomic<DWORD> g_changes{0};

// Instance GUIDs carry the SDL joystick index in Data1; the virtual pad is index -1.
constexpr uint32_t kVirtualIndex = 0xFFFFFFFFu;

// Event watch that counts controller additions and removals; it leaves every event untouched.
int CountDeviceEvents(void *, SDL_Event *e) {
    if (e->type == SDL_CONTROLLERDEVICEADDED || e->type == SDL_CONTROLLERDEVICEREMOVED) ++g_changes;
    return 1;
}

// Starts SDL's controller subsystem on first use and returns true at once afterwards, so the event
// watch is registered only once.
bool InitControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    // Plugging and unplugging arrive as events while the message loop pumps them.
    SDL_AddEventWatch(CountDeviceEvents, nullptr);
    return true;
}

// Examples: 32767 gives 1000, 16384 gives 500, 0 gives 0 and -32768 gives -1000.
LONG ScaleAxis(Sint16 v) {
    // SDL's -32768..32767 onto the -1000..1000 range the game sets on every axis.
    long scaled = (long(v) * 1000) / 32767;
    if (scaled < -1000) scaled = -1000;
    return LONG(scaled);
}

void ReadController(SDL_GameController *pad, DIJOYSTATE2 &st) {
    // Refreshes SDL's controller state so the values read below are current even when no events
    // have been pumped.
    SDL_GameControllerUpdate();
    st.lX = ScaleAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    st.lY = ScaleAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    // A held D-pad direction overrides the stick on that axis with the full value.
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) st.lX = -1000;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) st.lX = 1000;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) st.lY = -1000;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) st.lY = 1000;
    struct Map {
        int button;
        SDL_GameControllerButton sdl;
    };
    static const Map buttons[] = {
        {0, SDL_CONTROLLER_BUTTON_X},
        {1, SDL_CONTROLLER_BUTTON_A},
        {2, SDL_CONTROLLER_BUTTON_B},
        {3, SDL_CONTROLLER_BUTTON_Y},
        {6, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {7, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {8, SDL_CONTROLLER_BUTTON_START},
        {9, SDL_CONTROLLER_BUTTON_BACK},
    };
    // Pressed buttons read 0x80 and released ones 0, following DirectInput's high-bit convention.
    for (const Map &m : buttons)
        st.rgbButtons[m.button] = SDL_GameControllerGetButton(pad, m.sdl) ? 0x80 : 0;
    // Triggers count as buttons 4 and 5 when pulled past a third.
    st.rgbButtons[4] =
        SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 10000 ? 0x80 : 0;
    st.rgbButtons[5] =
        SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 10000 ? 0x80 : 0;
}

class Device final : public qm::RefCounted<IDirectInputDevice8A> {
  public:
    // The virtual pad opens no SDL controller. A real index that SDL cannot open leaves pad_ null,
    // which Opened reports.
    explicit Device(uint32_t index) : index_(index) {
        if (index_ != kVirtualIndex) pad_ = SDL_GameControllerOpen(int(index_));
    }
    ~Device() override {
        if (pad_) SDL_GameControllerClose(pad_);
    }
    bool Opened() const { return index_ == kVirtualIndex || pad_ != nullptr; }
    // Two axes and ten buttons, matching what ReadController fills.
    HRESULT GetCapabilities(DIDEVCAPS *caps) override {
        if (!caps) return E_INVALIDARG;
        std::memset(caps, 0, sizeof(*caps));
        caps->dwSize = sizeof(*caps);
        caps->dwAxes = 2;
        caps->dwButtons = 10;
        return DI_OK;
    }
    HRESULT SetDataFormat(const DIDATAFORMAT *) override { return DI_OK; }
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DI_OK; }
    // Lists only the X and Y axes, at offsets 0 and 4 where lX and lY sit in DIJOYSTATE2, and only
    // when the flags ask for axes; the callback may stop the list early.
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA cb, LPVOID ref, DWORD flags) override {
        if (!cb || !(flags & DIDFT_AXIS)) return DI_OK;
        for (DWORD axis = 0; axis < 2; ++axis) {
            DIDEVICEOBJECTINSTANCEA obj{};
            obj.dwSize = sizeof(obj);
            obj.dwOfs = axis * 4;
            obj.dwType = DIDFT_AXIS | (axis << 8);
            std::snprintf(obj.tszName, sizeof(obj.tszName), axis ? "Y Axis" : "X Axis");
            if (cb(&obj, ref) == DIENUM_STOP) break;
        }
        return DI_OK;
    }
    // The range is fixed at -1000..1000, the one the game asks for; other ranges are refused.
    HRESULT SetProperty(REFDIPROP prop, const DIPROPHEADER *header) override {
        if (prop == DIPROP_RANGE && header) {
            auto *r = reinterpret_cast<const DIPROPRANGE *>(header);
            return r->lMin == -1000 && r->lMax == 1000 ? DI_OK : E_NOTIMPL;
        }
        return DI_OK;
    }
    HRESULT Acquire() override {
        acquired_ = true;
        return DI_OK;
    }
    HRESULT Unacquire() override {
        acquired_ = false;
        return DI_OK;
    }
    HRESULT Poll() override { return acquired_ ? DI_OK : DIERR_NOTACQUIRED; }
    // The buffer must hold a whole DIJOYSTATE2, and fields that no source sets stay zero. A
    // virtual pad whose callback has been cleared, or a detached controller, reports
    // DIERR_INPUTLOST.
    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        if (!data || size < sizeof(DIJOYSTATE2)) return E_INVALIDARG;
        if (!acquired_) return DIERR_NOTACQUIRED;
        DIJOYSTATE2 st{};
        if (index_ == kVirtualIndex) {
            if (!g_virtual) return DIERR_INPUTLOST;
            g_virtual(st);
        } else {
            if (!pad_ || !SDL_GameControllerGetAttached(pad_)) return DIERR_INPUTLOST;
            ReadController(pad_, st);
        }
        std::memcpy(data, &st, sizeof(st));
        return DI_OK;
    }

  private:
    uint32_t index_;
    SDL_GameController *pad_ = nullptr;
    bool acquired_ = false;
};

class Input final : public qm::RefCounted<IDirectInput8A> {
  public:
    // Only the game-controller class is enumerated; any other class returns DI_OK with no
    // callbacks. Real controllers are left out when disabled, headless, or when SDL fails to
    // start.
    HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA cb, LPVOID ref, DWORD) override {
        if (!cb || devType != DI8DEVCLASS_GAMECTRL) return DI_OK;
        std::vector<uint32_t> found;
        if (g_virtual) found.push_back(kVirtualIndex);
        if (!g_disabled && !qm::IsHeadless() && InitControllers()) {
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_IsGameController(i)) found.push_back(uint32_t(i));
        }
        for (uint32_t index : found) {
            DIDEVICEINSTANCEA inst{};
            inst.dwSize = sizeof(inst);
            inst.guidInstance = GUID_Joystick;
            inst.guidInstance.Data1 = index;
            const char *name =
                index == kVirtualIndex ? "virtual pad" : SDL_GameControllerNameForIndex(int(index));
            std::snprintf(inst.tszProductName, sizeof(inst.tszProductName), "%s",
                          name ? name : "pad");
            std::snprintf(inst.tszInstanceName, sizeof(inst.tszInstanceName), "%s",
                          inst.tszProductName);
            if (cb(&inst, ref) == DIENUM_STOP) break;
        }
        return DI_OK;
    }
    // Only Data1 of the GUID is used, as the controller index or the virtual marker. A device that
    // fails to open is deleted and reported as not registered.
    HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A *device, void *) override {
        if (!device) return E_INVALIDARG;
        auto *d = new Device(guid.Data1);
        if (!d->Opened()) {
            delete d;
            *device = nullptr;
            return DIERR_DEVICENOTREG;
        }
        *device = d;
        return DI_OK;
    }
};

} // namespace

// The interface id and version are not checked; each call with a non-null `out` returns a new
// Input.
HRESULT DirectInput8Create(HINSTANCE, DWORD, REFIID, LPVOID *out, void *) {
    if (!out) return E_INVALIDARG;
    *out = new Input();
    return DI_OK;
}

namespace qm {
void SetControllersDisabled(bool disabled) {
    g_disabled = disabled;
}
// Bumps the change counter so a caller watching ControllerChangeCount can see the virtual pad
// appear or vanish and enumerate again.
void SetVirtualController(std::function<void(DIJOYSTATE2 &)> state) {
    g_virtual = std::move(state);
    ++g_changes;
}
// Grows with each hot-plug event and each virtual-pad change; callers compare successive values to
// notice a change.
DWORD ControllerChangeCount() {
    return g_changes.load();
}
} // namespace qm
