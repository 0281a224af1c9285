#include "job_context.h"

#include "text_convert.h"

namespace lumiproc {

std::string JobContext::inOutputFolder(const std::u16string& name) const
{
    return inOutputFolder(toUtf8(name));
}

std::string JobContext::inOutputFolder(const std::string& name) const
{
    return outputFolder + "/" + name;
}

} // namespace lumiproc
