// The Spring Boot plugin's settings.
#pragma once

namespace zantibrel {

// Which lines are shortened, and whether loggers become placeholders.
struct SpringBootConfig {
    bool compact_downloads = true;
    bool compact_log_lines = true;
    bool intern_logger_names = false;
};

}  // namespace zantibrel
