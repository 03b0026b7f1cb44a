// kubernetes_docker's configuration: which identifiers become placeholders.
#pragma once

namespace zantibrel {

// Which identifiers become placeholders, and whether a JSON log record is
// first reduced to its message.
struct KubernetesDockerConfig {
    bool tokenize_pods = true;
    bool tokenize_ids = true;
    bool extract_json_message = false;
};

}  // namespace zantibrel
