// dravin-mkhelp: the help pages and the manual from one Greek source, one Markdown file per
// help topic. Writes HLP/<topic>.html with the pictures they show and the help file
// TELVO704.HLP (the list of topics), and the manual as DOC/winDravinBook.pdf and, for word
// processors, DOC/winDravinBook.odt: every topic a chapter, in the order given.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFragment>
#include <QTextImageFormat>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "reports/engine/shippedfonts.h"

namespace {

// The help file lists the topics for the program: a Greek line about the folder, a blank line,
// then one "id<TAB>title" line per topic in command-line order.
constexpr const char* kHelpFile = "TELVO704.HLP";
// This topic id gets no link back to the contents page, because it is that page.
constexpr const char* kContents = "Contents";
// Used as the document title of the ODT and the PDF, and in the footer of every PDF page.
constexpr const char* kBookTitle = "Πίνακας Χιλιοστών - Βιβλίο προγράμματος";

struct Topic {
    QString id;     // the file name without .md: the topic the program asks for
    QString title;  // the first heading
    QString text;   // Markdown
};

// Every error in this tool ends up in the catch in main, which prints the message and returns 1.
[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

QString readText(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        fail("cannot read " + file);
    }
    return QString::fromUtf8(f.readAll());
}

void writeBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    // A short write fails just as a failed open does. Truncate makes a rerun replace an older,
    // longer file instead of leaving its tail.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        fail("cannot write " + file);
    }
}

Topic readTopic(const QString& file) {
    // completeBaseName drops only the last suffix, so "Contents.md" gives "Contents" and "a.b.md"
    // gives "a.b". The id is both the HTML file name and the chapter anchor in the book.
    Topic t{QFileInfo(file).completeBaseName(), {}, readText(file)};
    // With MultilineOption, ^ and $ match at every line, so the first "# " line anywhere in the
    // file is the title. "## x" does not match, because a space must follow the single '#'.
    // trimmed() removes a trailing '\r' from CRLF files, since '.' matches it.
    static const QRegularExpression heading("^# (.+)$", QRegularExpression::MultilineOption);
    const auto m = heading.match(t.text);
    if (!m.hasMatch()) {
        fail(file + " has no title line (# ...)");
    }
    t.title = m.captured(1).trimmed();
    return t;
}

// The pictures a document shows, by the name its text gives them.
QStringList imagesOf(const QTextDocument& doc) {
    // Names come in order of first appearance, each only once, even when a picture is shown
    // several times.
    QStringList names;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() && !names.contains(f.toImageFormat().name())) {
                names << f.toImageFormat().name();
            }
        }
    }
    return names;
}

QImage picture(const QString& dir, const QString& name) {
    QImage image(QDir(dir).filePath(name));
    if (image.isNull()) {
        fail("the picture " + name + " is not in " + dir);
    }
    return image;
}

void writeHelpPages(const std::vector<Topic>& topics, const QString& pictures, const QString& out) {
    // The result is not checked here; a directory that cannot be made shows up as the first
    // writeBytes failure.
    QDir().mkpath(out);
    QString index = QString(
        "Βοήθεια του προγράμματος Πίνακας Χιλιοστών: σε κάθε θέμα "
        "αντιστοιχεί η σελίδα <θέμα>.html αυτού του φακέλου.\n\n");
    for (const Topic& t : topics) {
        QString text = t.text;
        // The rule and the back link are appended to the Markdown before parsing, so they are laid
        // out like the rest of the page.
        if (t.id != kContents) {
            text += "\n\n---\n\n[Περιεχόμενα](Contents.html)\n";
        }
        QTextDocument doc;
        doc.setMarkdown(text);
        // The document title becomes the page's HTML title.
        doc.setMetaInformation(QTextDocument::DocumentTitle, t.title);
        writeBytes(QDir(out).filePath(t.id + ".html"), doc.toHtml().toUtf8());
        // Each picture is looked up by the name the Markdown gives it and saved under that name
        // next to the pages, so the relative references in the HTML resolve.
        for (const QString& name : imagesOf(doc)) {
            picture(pictures, name).save(QDir(out).filePath(name));
        }
        index += t.id + "\t" + t.title + "\n";
    }
    writeBytes(QDir(out).filePath(kHelpFile), index.toUtf8());
}

// All topics as chapters, each on a new page, links between pages as links inside.
void buildBook(QTextDocument& doc, const std::vector<Topic>& topics, const QString& pictures,
               qreal textWidth) {
    QString text;
    // Matches "](name.html)" where name is word characters only. "[x](Floors.html)" becomes
    // "[x](#Floors)", which points at the anchor that the chapter loop below puts on that topic's
    // heading.
    static const QRegularExpression pageLink(R"(\]\((\w+)\.html\))");
    for (const Topic& t : topics) {
        // The blank lines keep the next topic's title from joining the previous topic's last
        // paragraph.
        text += QString(t.text).replace(pageLink, "](#\\1)") + "\n\n";
    }
    doc.setMarkdown(text);
    doc.setMetaInformation(QTextDocument::DocumentTitle, kBookTitle);
    std::size_t chapter = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The n-th level-1 heading in the document gets the n-th topic's id. Level-1 headings
        // beyond the number of topics get no break and no anchor.
        if (b.blockFormat().headingLevel() != 1 || chapter >= topics.size()) {
            continue;
        }
        QTextCursor c(b);
        // The first chapter gets no break, so the book does not start with an empty page.
        if (chapter > 0) {
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.mergeBlockFormat(f);
        }
        // The anchor format is merged over the selected heading, so a "#id" link lands on it.
        c.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({topics[chapter].id});
        c.mergeCharFormat(anchor);
        ++chapter;
    }
    // Pictures in the document itself (the editable copy carries them) and no wider than
    // the text.
    for (const QString& name : imagesOf(doc)) {
        // Registering each picture as a resource lets the layout draw it and lets the ODT writer
        // embed it instead of referring to the file.
        doc.addResource(QTextDocument::ImageResource, QUrl(name), picture(pictures, name));
    }
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) {
                continue;
            }
            QTextImageFormat f = fragment.charFormat().toImageFormat();
            const QImage image = picture(pictures, f.name());
            // A picture wider than the text shrinks to the text width and keeps its proportions; a
            // narrower one keeps its size. With textWidth 642.5, a 1285×800 picture gives scale
            // 0.5 and becomes 642.5×400, while a 400-wide picture gives min(1, 1.6) = 1.
            const qreal scale = std::min<qreal>(1.0, textWidth / image.width());
            f.setWidth(image.width() * scale);
            f.setHeight(image.height() * scale);
            // The cursor spans exactly the image fragment, so only that image gets the new size.
            QTextCursor c(&doc);
            c.setPosition(fragment.position());
            c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
    }
}

// A4 pages with the page number under the text.
void writePdf(QTextDocument& doc, const QString& file, int resolution, qreal docDpi) {
    QPdfWriter writer(file);
    writer.setTitle(kBookTitle);
    writer.setCreator("dravin-mkhelp");
    writer.setResolution(resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
    // This is the printable area inside the 20/18 mm margins, in device pixels at the given
    // resolution.
    const QRect area = writer.pageLayout().paintRectPixels(resolution);
    // Converts document units at docDpi into device pixels: 300/96 = 3.125.
    const qreal scale = resolution / docDpi;
    const qreal footer = 10 * resolution / 25.4;  // 10 mm
    // The page's width in document units matches textWidth from main. At 300 dpi the area is about
    // 2008 px wide, and 2008/3.125 ≈ 642.5. The 10 mm footer strip is taken off the height before
    // converting.
    const QSizeF page(area.width() / scale, (area.height() - footer) / scale);
    // Setting the page size makes the document paginate, which is when pageCount and the page
    // breaks before chapters take effect. It must come before pageCount.
    doc.setPageSize(page);
    QPainter painter(&writer);
    // An inactive painter means the PDF file could not be started.
    if (!painter.isActive()) {
        fail("cannot write " + file);
    }
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            writer.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        // Together with the scale, the translate moves the slice from i·h to (i+1)·h to the top of
        // the physical page; the clip rectangle in drawContents keeps the other slices out.
        painter.translate(0, -i * page.height());
        doc.drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        // restore() returns to device pixels, so the footer is placed in the printable area's own
        // coordinates.
        painter.restore();
        QFont font = doc.defaultFont();
        painter.setFont(font);
        // The footer fills the last 10 mm of the printable area, below the text, and shows the
        // title and the 1-based page number.
        painter.drawText(QRectF(0, area.height() - footer, area.width(), footer),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QString("%1 - %2").arg(kBookTitle).arg(i + 1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Three directories and at least one topic are needed; wrong usage returns 2, a failure 1.
    if (argc < 5) {
        std::fprintf(stderr, "usage: dravin-mkhelp PICTURES-DIR HLP-DIR DOC-DIR TOPIC.md...\n");
        return 2;
    }
    // Without a platform chosen by the caller, the offscreen one lets the tool run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    dravin::useShippedFonts();
    try {
        const QString pictures = QString::fromLocal8Bit(argv[1]);
        const QString docDir = QString::fromLocal8Bit(argv[3]);
        std::vector<Topic> topics;
        // The command-line order of the topics is the order of the help file lines and of the
        // book's chapters.
        for (int i = 4; i < argc; ++i) {
            topics.push_back(readTopic(QString::fromLocal8Bit(argv[i])));
        }
        writeHelpPages(topics, pictures, QString::fromLocal8Bit(argv[2]));

        QDir().mkpath(docDir);
        constexpr qreal kDocDpi = 96;
        QTextDocument book;
        book.setDefaultFont(QFont("DejaVu Sans", 10));
        // 210 mm of A4 minus 20 mm margins on each side is 170 mm, which is 170/25.4·96 ≈ 642.5
        // units. This is the same width writePdf gives the page, so pictures never overflow it.
        const qreal textWidth = (210 - 40) / 25.4 * kDocDpi;
        buildBook(book, topics, pictures, textWidth);
        const QString odt = QDir(docDir).filePath("winDravinBook.odt");
        QTextDocumentWriter editable(odt, "odf");
        if (!editable.write(&book)) {
            fail("cannot write " + odt);
        }
        // The PDF comes last: writePdf sets the document's page size, which changes the layout
        // after the ODT has been written.
        writePdf(book, QDir(docDir).filePath("winDravinBook.pdf"), 300, kDocDpi);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dravin-mkhelp: %s\n", e.what());
        return 1;
    }
    return 0;
}
