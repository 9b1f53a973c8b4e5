// A measuring probe loaded into a Qt Widgets program with LD_PRELOAD, so that
// neither the program nor the bare floor carries measuring code. Before the
// application object is built it installs an event filter that writes, on
// standard error, CLOCK_MONOTONIC nanoseconds at the first paint of a window:
//   dosivane-probe first-paint <ns>
// With DOSIVANE_PROBE_CLICKS set it then clicks " valider les données"
// (Button25), opens the molar-mass window (Button21) and clicks "VALIDER"
// (Button2), each time writing the nanoseconds from the press to the end of
// the repaint of the clicked window, which includes handing the frame to the
// display server:
//   dosivane-probe click <button> <ns>
// It ends the program by quitting its event loops.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QWidget* FindWidget(const char* name)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == QLatin1String(name)) {
            return widget;
        }
    }
    return nullptr;
}

class Probe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !firstPaintSeen_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            firstPaintSeen_ = true;
            std::fprintf(stderr, "dosivane-probe first-paint %lld\n", Now());
            QTimer::singleShot(0, this, [this] { AfterFirstPaint(); });
        }
        if (event->type() == QEvent::UpdateRequest && watched == awaitedWindow_) {
            // Repaint now, so that the time includes painting and the flush.
            awaitedWindow_ = nullptr;
            watched->event(event);
            std::fprintf(stderr, "dosivane-probe click %s %lld\n", clickedName_, Now() - clickStart_);
            return true;
        }
        return false;
    }

private:
    void AfterFirstPaint()
    {
        if (std::getenv("DOSIVANE_PROBE_CLICKS") == nullptr) {
            QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(0); });
            return;
        }
        QTimer::singleShot(300, this, [this] { Click("Button25", true); });
        // The molar-mass window is modal: the clicks that follow are queued
        // first and run in its event loop.
        QTimer::singleShot(600, this, [this] {
            QTimer::singleShot(400, this, [this] { Click("Button2", true); });
            QTimer::singleShot(900, qApp, [] { QCoreApplication::exit(0); });
            Click("Button21", false);
        });
    }

    void Click(const char* name, bool measure)
    {
        QWidget* button = FindWidget(name);
        if (button == nullptr) {
            return;
        }
        const QPointF centre = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(centre);
        if (measure) {
            clickedName_ = name;
            awaitedWindow_ = button->window();
            clickStart_ = Now();
        }
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
    }

    bool firstPaintSeen_ = false;
    QPointer<QObject> awaitedWindow_;
    const char* clickedName_ = "";
    long long clickStart_ = 0;
};

void InstallProbe()
{
    QCoreApplication::instance()->installEventFilter(new Probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
