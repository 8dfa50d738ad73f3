#include "platform/report/page_model.h"

namespace gig::platform {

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

} // namespace gig::platform
