// SPDX-License-Identifier: MIT
#include "tform.h"

#include "tbutton.h"
#include "tcolor.h"
#include "tcolorbox.h"
#include "tedit.h"
#include "timage.h"
#include "tlabel.h"
#include "tspinedit.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QScreen>
#include <QUiLoader>
#include <QVBoxLayout>

namespace {

// The classic frame around the client area: the layout stores the window's
// outer size, Qt sets the client size and leaves the frame to the window manager.
constexpr int frameWidth = 16;
constexpr int frameHeight = 33;

// Builds the layout's window into the form itself and its controls into the
// form's client area.
class LayoutLoader : public QUiLoader
{
public:
    explicit LayoutLoader(TForm &form) : form_(form) {}

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (!parent)
            return &form_;
        QWidget *client = form_.ClientArea();
        QWidget *control = nullptr;
        if (className == u"TButton")
            control = new TButton(client);
        else if (className == u"TColorBox")
            control = new TColorBox(client);
        else if (className == u"TEdit")
            control = new TEdit(client);
        else if (className == u"TImage")
            control = new TImage(client);
        else if (className == u"TLabel")
            control = new TLabel(client);
        else if (className == u"TSpinEdit")
            control = new TSpinEdit(client);
        else
            return QUiLoader::createWidget(className, parent, name);
        control->setObjectName(name);
        return control;
    }

private:
    TForm &form_;
};

// Where the outer rectangle moves to lie within the available area; a window
// larger than the area keeps its top left corner on it.
QPoint WhollyOn(const QRect &available, QRect outer)
{
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    return outer.topLeft();
}

} // namespace

TForm::TForm(QWidget *owner)
    : QWidget(owner, Qt::Window), scroller_(new QScrollArea(this)), client_(new QWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidgetResizable(true);
    scroller_->setWidget(client_);
}

void TForm::LoadLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read the layout " + path.toStdString());
    {
        // Every control of the layout is one of ours, and its pictures are
        // PNG, which Qt reads itself. Qt Designer's widget plugins, which the
        // loader would otherwise load as it is made, and the image format
        // plugins, each of which Qt would load to ask whether it reads the
        // window's icon, would only cost start-up time and memory. Saving in
        // their formats later finds them again.
        const QStringList libraryPaths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        const auto restorePaths =
            qScopeGuard([&libraryPaths] { QCoreApplication::setLibraryPaths(libraryPaths); });
        LayoutLoader loader(*this);
        if (!loader.load(&file))
            throw std::runtime_error("Cannot build the layout: " +
                                     loader.errorString().toStdString());
    }

    // The window opens where it was designed: Qt takes only a top-level's size
    // from the layout's geometry. Where a screen too small for the scaled
    // window would leave part of it off the screen, it moves just enough to
    // be whole, so that no control is out of reach.
    move(WhollyOn(screen()->availableGeometry(),
                  QRect(property("Left").toInt(), property("Top").toInt(), width(), height())));
    resize(width() - frameWidth, height() - frameHeight);
    // These take the height their font gives them, whatever the layout says.
    for (QWidget *control : client_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<TEdit *>(control) || qobject_cast<TSpinEdit *>(control) ||
            qobject_cast<TColorBox *>(control))
            control->resize(control->width(), control->sizeHint().height());
    }
    // Scroll bars come as soon as the client area is too small for the controls.
    client_->setMinimumSize(
        QSize(client_->childrenRect().right() + 1, client_->childrenRect().bottom() + 1));
    if (const auto color = IdentToColor(property("Color").toString())) {
        QPalette background = palette();
        background.setColor(QPalette::Window, ColorToQColor(*color));
        setPalette(background);
    }
    client_->setAutoFillBackground(true);

    BindFields();
    const QByteArray onCreate = property("OnCreate").toString().toLatin1();
    if (!onCreate.isEmpty() && !QMetaObject::invokeMethod(this, onCreate.constData()))
        throw std::runtime_error("The layout names an unknown OnCreate handler " +
                                 onCreate.toStdString());
}
