#pragma once
// A browser pane as the handlers see it, over a QWebEngineView.

#include <QLabel>
#include <QPointer>
#include <QWebEngineView>
#include <functional>

#include "core/activity.h"
#include "core/controls.h"
#include "ui/page_release.h"

namespace tesmira::ui {

class BrowserPaneControl final : public LoginPane {
public:
    // `chrome`: the window's own bands (title, status), kept above the pane
    // even when it is raised, so that the window can always be moved, closed
    // and read.
    // `strip`: the band above the pane that names a foreign page's host.
    BrowserPaneControl(QWebEngineView& view, QList<QWidget*> chrome = {}, QLabel* strip = nullptr);

    void navigate(std::string_view address) override;
    void reload() override;
    void show() override;
    void hide() override;
    void raise() override;
    void lower() override;
    std::string address() const override;
    void runScript(std::string_view script) override;
    void showPage(std::string_view html) override;
    void markForeign(std::string_view host) override;

    // Lets `release` give the page back while nothing needs it: the pane
    // tells it of each load it asks for.
    void releasePageWith(PageRelease& release) { release_ = &release; }

    // Tells `loaded` of each document that has finished loading: its address,
    // its HTML in GBK, and what to call once it has been handled (after which
    // the page may be given back).
    void watchDocuments(std::function<void(const std::string& address, const std::string& html,
                                           std::function<void()> handled)>
                            loaded);

    // Tells `failed` of each page that could not load for want of a
    // connection (not of one the marketplace answered with an error): the
    // address it was for and why.
    void watchFailures(
        std::function<void(const std::string& address, ConnectionFailure failure)> failed);

    QWebEngineView& view() { return view_; }

private:
    QWebEngineView& view_;
    QList<QPointer<QWidget>> chrome_;
    QPointer<QLabel> strip_;
    PageRelease* release_ = nullptr;

    void loadAsked();
};

}  // namespace tesmira::ui
