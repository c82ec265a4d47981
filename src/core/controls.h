#pragma once
// What the handlers touch outside the shared state: the controls of the
// windows, each a small interface named for its role. The windows implement
// them with Qt; the tests with plain in-memory controls that behave alike.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmira {

// The columns of the two order lists. A row's identity is its order number.
struct PendingColumn {
    static constexpr int orderId = 0, buyerName = 1, dealTime = 2, daysLeft = 3;
};
// The rated list shows its orders' deal times and days left too, after the
// status, so that the seller sees how long a reply to the buyer is possible.
struct RatedColumn {
    static constexpr int orderId = 0, buyerName = 1, rateStatus = 2, dealTime = 3, daysLeft = 4;
};

// Which of the two lists a command acts on.
enum class ListRole { pending, rated };

// A report list: rows of texts, the first column the row's identity.
class OrderList {
public:
    virtual ~OrderList() = default;
    virtual int rowCount() const = 0;
    // Empty for a row or column past the end.
    virtual std::string cellText(int row, int column) const = 0;
    virtual void setCellText(int row, int column, std::string_view text) = 0;
    // Marks a row with a colour and `note` as its tip; an empty note unmarks it.
    virtual void setRowNote(int row, std::string_view note) = 0;
    // The row whose first column is exactly `text`; -1 when none.
    virtual int findRow(std::string_view text) const = 0;
    // Inserts a row at `index` with `text` in its first column; returns its index.
    virtual int insertRow(int index, std::string_view text) = 0;
    virtual void deleteRow(int row) = 0;
    // The current row; -1 when no row is selected.
    virtual int currentRow() const = 0;
    // The selected rows, ascending.
    virtual std::vector<int> selectedRows() const = 0;
    // Reorders the rows, cells together, by `isBefore` on the texts of `column`.
    virtual void sortRows(
        int column, const std::function<bool(std::string_view, std::string_view)>& isBefore) = 0;
    virtual void setVisible(bool visible) = 0;
};

class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual void setText(int part, std::string_view text) = 0;
    virtual std::string text(int part) const = 0;
};

// A window timer: 0 stops it, a new positive interval restarts it from now,
// the interval it already has changes nothing.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
};

// The browser pane the seller logs in with.
class LoginPane {
public:
    virtual ~LoginPane() = default;
    virtual void navigate(std::string_view address) = 0;
    virtual void reload() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void raise() = 0;  // above every other control of the main window
    virtual void lower() = 0;  // below every other control
    virtual std::string address() const = 0;
    virtual void runScript(std::string_view script) = 0;
    // Shows a page of the program's own (GBK HTML) in place of the one that
    // could not load; its links lead back to the marketplace.
    virtual void showPage(std::string_view html) = 0;
    // Tells the seller, above the pane, that its page is not the
    // marketplace's, naming its host; empty for a page that is.
    virtual void markForeign(std::string_view host) = 0;
};

// Opens the popup browser window on the state's popupAddress, modal to the
// main window; `closed` is called once the seller has closed it.
class PopupOpener {
public:
    virtual ~PopupOpener() = default;
    virtual void openPopupWindow(std::function<void()> closed) = 0;
};

// One bad rating the seller is asked about: whom it goes to and what it says.
struct BadRatingToConfirm {
    std::string orderId, buyerName, text;  // GBK
};

// Asks the seller before bad ratings go out, since the marketplace takes
// none back: a window of its own that names the buyers, shows each text,
// and has no default button. `answered` is called once, true for "rate".
class BadRatingConfirmation {
public:
    virtual ~BadRatingConfirmation() = default;
    virtual void ask(const std::vector<BadRatingToConfirm>& ratings,
                     std::function<void(bool rate)> answered) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(std::string_view text) = 0;
};

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    virtual void showBalloon(std::string_view title, std::string_view text, int milliseconds) = 0;
    virtual void setTip(std::string_view tip) = 0;
    virtual void setIcon(std::string_view iconBytes) = 0;
    // A tray icon greyed while the program cannot rate: not logged in, the
    // login lapsed, the marketplace out of reach, a page it cannot read, or
    // automatic rating paused by the seller.
    virtual void setWorking(bool working) = 0;
    // False on a desktop without a notification area: a window hidden there
    // could never be brought back.
    virtual bool available() const = 0;
};

// The program's window as a whole: shown, hidden or minimized, and its end.
class ProgramWindow {
public:
    virtual ~ProgramWindow() = default;
    // Shown again brings a minimized window back too.
    virtual void setWindowVisible(bool visible) = 0;
    // Down to the taskbar, still reachable there.
    virtual void minimizeWindow() = 0;
    // Ends the process with exit code 0 once the event loop is back: a
    // transfer under way has stopped when it returns, so that the request
    // object and the handlers' frames can go.
    virtual void endProgram() = 0;
};

// The main window as one shop's handlers see it: the window, and its title
// band and captions as they show that shop.
class MainWindowView : public ProgramWindow {
public:
    virtual void setTitle(std::string_view title) = 0;
    virtual void setIcon(std::string_view iconBytes) = 0;
    virtual void setTitleLabel(std::string_view text) = 0;
    virtual void setLogoPicture(std::string_view imageBytes) = 0;
    // Disabled, the settings window closes too if it is open: it shows the
    // values of the session it was opened in.
    virtual void setSettingsEnabled(bool enabled) = 0;
    virtual void setCaptionsVisible(bool visible) = 0;  // the two list captions
};

class EventLog {
public:
    virtual ~EventLog() = default;
    virtual void info(std::string_view line) = 0;
    virtual void warning(std::string_view line) = 0;
    // Keeps a copy of a page the program could not read, masked already, for
    // whoever adapts the program's patterns; the last few of each kind stay.
    virtual void keepPage(std::string_view kind, std::string_view maskedPage) = 0;
};

// Decodes a picture and scales it: 32 x 32 pixels as 24-bit rows, bottom row
// first, blue-green-red. A blank (white) canvas where the bytes are no picture.
class PictureScaler {
public:
    virtual ~PictureScaler() = default;
    virtual std::string iconPixels(std::string_view imageBytes) const = 0;
};

}  // namespace tesmira
