#include "tools/lib/folder.hpp"

namespace tk::folder {

SetWriter::~SetWriter() {}
std::string SetWriter::begin(const std::string&, const std::vector<std::string>&, const std::string&) { return "not built yet"; }
std::string SetWriter::add(const std::string&, const std::string&) { return "not built yet"; }
std::string SetWriter::start(const std::string&) { return "not built yet"; }
std::string SetWriter::append(const char*, std::size_t) { return "not built yet"; }
std::string SetWriter::finish() { return "not built yet"; }
std::string SetWriter::path_of(const std::string&) const { return ""; }
std::string SetWriter::commit() { return "not built yet"; }
std::string temporary_name(const std::string& manifest, const std::string& name) { return manifest + ".new." + name; }
std::string write_file_replacing(const std::string&, const std::string&, bool&) { return "not built yet"; }
std::string write_new_file(const std::string&, const std::string&, std::string&) { return "not built yet"; }
bool same_file(const std::string&, const std::string&) { return false; }
std::string check_report_path(const std::string&, const std::vector<std::string>&, const std::string&,
                              const std::vector<std::string>&, const std::string&) { return ""; }

}  // namespace tk::folder
