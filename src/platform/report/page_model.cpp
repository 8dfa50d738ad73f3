/*
 * Builds a rendered document page by page with bounded memory: past the resident pages, PageSpool
 * serializes each added page, compresses it and appends it to a temporary file, leaving only its
 * offset and length in the Page. page() returns held pages as they are and reads stored ones back
 * through a four-entry cache, filling their page-count texts with the current total. The spool is
 * append-only and shared by copies of the document, so an amended page is written again at a new
 * offset while copies keep reading the old bytes.
 */
#include "platform/report/page_model.h"

#include "platform/core/memory_reuse.h"
#include "platform/core/picture.h"

#include <QDataStream>
#include <QTemporaryFile>

#include <algorithm>
#include <deque>

namespace gig::platform {

namespace detail {

// Each entry must name a PageText among the items, as std::get throws on another item type; an
// index past the items is skipped. The picture formats the total, so in a 12-page document each
// such text shows 12.
void fillPageCounts(Page &page, const std::vector<PageCountText> &texts, std::size_t pageCount)
{
    const Value count{qint64(pageCount)};
    for (const PageCountText &text : texts) {
        if (text.item < page.items.size())
            std::get<PageText>(page.items[text.item]).text = Picture(text.picture).format(count);
    }
}

// The stored pages of a document: each page written whole, compressed, one after another into
// a temporary file that goes when the last copy of the document does.
class PageSpool {
public:
    // Answers false when the file cannot be written; the page then stays in memory.
    bool store(Page &page)
    {
        if (!opened())
            return false;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The layout is item count, the items each led by a kind byte, page-count entries,
            // band starts, then footStart; read() takes them back in this order.
            out << quint32(page.items.size());
            for (const PageItem &item : page.items)
                std::visit([&out](const auto &it) { write(out, it); }, item);
            out << quint32(page.pageCounts.size());
            for (const PageCountText &text : page.pageCounts)
                out << quint64(text.item) << text.picture;
            out << quint32(page.bandStarts.size());
            for (const std::size_t start : page.bandStarts)
                out << quint64(start);
            out << quint64(page.footStart);
        }
        // Level 1 is zlib's fastest setting.
        bytes = qCompress(bytes, 1);
        // Appended at the current end, so bytes stored before are never overwritten.
        const qint64 at = m_file.size();
        if (!m_file.seek(at) || m_file.write(bytes) != bytes.size())
            return false;
        // Their room too: the page holds no more than where it lies.
        page.items = std::vector<PageItem>();
        page.pageCounts = std::vector<PageCountText>();
        page.bandStarts = std::vector<std::size_t>();
        page.storedAt = at;
        page.storedBytes = bytes.size();
        return true;
    }

    const Page &load(const Page &stored, std::size_t pageCount)
    {
        // The key includes the page count because the filled texts depend on it; the offset alone
        // identifies the bytes, as stored bytes never change.
        for (const Cached &cached : m_cache) {
            if (cached.at == stored.storedAt && cached.pageCount == pageCount)
                return cached.page;
        }
        // The oldest of the four entries goes first, which ends the life of any reference earlier
        // returned for it.
        if (m_cache.size() >= kCached)
            m_cache.pop_front();
        m_cache.push_back(Cached{stored.storedAt, pageCount, read(stored)});
        Page &page = m_cache.back().page;
        fillPageCounts(page, page.pageCounts, pageCount);
        page.pageCounts.clear();
        return page;
    }

    // The stored page as it was stored, its page-count texts still to be filled in.
    Page read(const Page &stored)
    {
        Page page;
        QByteArray bytes;
        // A failed seek leaves bytes empty, so every read fails and the page comes back with no
        // items, no counts and NoFoot.
        if (m_file.seek(stored.storedAt))
            bytes = qUncompress(m_file.read(stored.storedBytes));
        QDataStream in(bytes);
        const quint32 count = readCount(in);
        // Every genuine item takes at least one byte, so the reservation is capped by the byte
        // length: a count of 4e9 in 900 bytes reserves 900.
        page.items.reserve(std::min<std::size_t>(count, std::size_t(bytes.size())));
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
            page.items.push_back(read(in));
        // Counts are read only while the stream is sound, else they become zero; page-count
        // entries are also capped at the number of items.
        page.pageCounts.resize(in.status() == QDataStream::Ok ? std::min<std::size_t>(readCount(in), count) : 0);
        for (PageCountText &text : page.pageCounts) {
            quint64 item = 0;
            in >> item >> text.picture;
            text.item = std::size_t(item);
        }
        page.bandStarts.resize(in.status() == QDataStream::Ok ? std::min<std::size_t>(readCount(in), std::size_t(bytes.size())) : 0);
        for (std::size_t &start : page.bandStarts) {
            quint64 item = 0;
            in >> item;
            start = std::size_t(item);
        }
        quint64 footStart = 0;
        in >> footStart;
        page.footStart = in.status() == QDataStream::Ok ? std::size_t(footStart) : Page::NoFoot;
        return page;
    }

private:
    enum Kind : quint8 { Text, Line, Box, Image };
    struct Cached {
        qint64 at;
        std::size_t pageCount;
        Page page;
    };
    static constexpr std::size_t kCached = 4;

    static void write(QDataStream &out, const PageText &text)
    {
        out << quint8(Text) << text.rect << text.text << qint32(text.font) << quint8(text.align) << text.fillColour;
    }
    static void write(QDataStream &out, const PageLine &line)
    {
        out << quint8(Line) << line.from << line.to << qint32(line.width) << line.colour;
    }
    static void write(QDataStream &out, const PageBox &box)
    {
        out << quint8(Box) << box.rect << qint32(box.lineWidth) << box.lineColour << box.fillColour;
    }
    static void write(QDataStream &out, const PageImage &image)
    {
        out << quint8(Image) << image.rect << qint32(image.image);
    }
    static quint32 readCount(QDataStream &in)
    {
        quint32 count = 0;
        in >> count;
        return count;
    }
    static PageItem read(QDataStream &in)
    {
        quint8 kind = 0;
        qint32 number = 0;
        in >> kind;
        switch (kind) {
        case Text: {
            PageText text;
            quint8 align = 0;
            in >> text.rect >> text.text >> number >> align >> text.fillColour;
            text.font = number;
            text.align = ReportAlign(align);
            return text;
        }
        case Line: {
            PageLine line;
            in >> line.from >> line.to >> number >> line.colour;
            line.width = number;
            return line;
        }
        case Box: {
            PageBox box;
            in >> box.rect >> number >> box.lineColour >> box.fillColour;
            box.lineWidth = number;
            return box;
        }
        // Any kind byte other than Text, Line or Box is read as an image.
        default: {
            PageImage image;
            in >> image.rect >> number;
            image.image = number;
            return image;
        }
        }
    }

    // Unbuffered, so that a write answers for the bytes on disk: a buffered one would be taken
    // as stored and fail later, once its page had left memory (a full temporary folder).
    bool opened()
    {
        QIODevice &file = m_file;
        // The mode-taking open is called through QIODevice; once open, the file stays open for
        // later pages.
        return m_file.isOpen() || file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }

    QTemporaryFile m_file;
    std::deque<Cached> m_cache;
};

} // namespace detail

// A font equal to one already held shares its index: with fonts A and B, B gives 1, and a new C is
// appended and gives 2.
int PageDocument::fontIndex(const ReportFont &font)
{
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i] == font)
            return int(i);
    }
    fonts.push_back(font);
    return int(fonts.size()) - 1;
}

int PageDocument::addImage(const QImage &image)
{
    images.push_back(image);
    return int(images.size()) - 1;
}

void PageDocument::addPage(Page page, std::vector<PageCountText> pageCounts)
{
    page.pageCounts = std::move(pageCounts);
    // With 32 resident pages, the 33rd page added (index 32) is the first stored; a failed store
    // leaves it whole in memory.
    if (pages.size() >= ResidentPages) {
        if (!m_spool) {
            // A page's memory is freed as it is stored, and taken again for the next one.
            keepFreedMemoryForReuse();
            m_spool = std::make_shared<detail::PageSpool>();
        }
        m_spool->store(page);
    }
    pages.push_back(std::move(page));
}

bool Page::setTexts(const std::vector<std::pair<std::size_t, QString>> &texts)
{
    bool changed = false;
    for (const auto &[item, text] : texts) {
        // Indexes past the items, or naming a non-text item, are skipped rather than failing.
        if (auto *shown = item < items.size() ? std::get_if<PageText>(&items[item]) : nullptr) {
            shown->text = text;
            changed = true;
        }
    }
    return changed;
}

void PageDocument::setTexts(std::size_t index, const std::vector<std::pair<std::size_t, QString>> &texts)
{
    Page &held = pages.at(index);
    if (!held.isStored() || !m_spool) {
        held.setTexts(texts);
        return;
    }
    // Stored bytes never change, as copies may share them: the amended page is stored anew.
    Page page = m_spool->read(held);
    // When nothing changed, the stored bytes stay in use and no new copy is written.
    if (!page.setTexts(texts))
        return;
    // The amended bytes are appended; if storing fails, the page is held in full, as read() gives
    // a page with no stored position.
    m_spool->store(page);
    held = std::move(page);
}

void PageDocument::fillPageCounts()
{
    for (Page &page : pages) {
        // Stored pages keep their entries and are filled as load() reads them back.
        if (page.isStored())
            continue;
        detail::fillPageCounts(page, page.pageCounts, pages.size());
        page.pageCounts.clear();
    }
}

const Page &PageDocument::page(std::size_t index) const
{
    const Page &held = pages.at(index);
    // Stored pages are read back with the current page total, so their counts include pages added
    // since they were stored.
    return held.isStored() && m_spool ? m_spool->load(held, pages.size()) : held;
}

} // namespace gig::platform
