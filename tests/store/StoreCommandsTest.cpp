// qax-host's store commands run as a user runs them, against the test
// suite's Virtuoso server: publish, versioned publish, unpublish, query,
// vocabularies and validation data read from the store.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/StoreFixture.h"

namespace {

struct Result {
  int exitCode;
  std::string out, err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class StoreCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    const qaxoi::testing::StoreEndpoints* endpoints = qaxoi::testing::StoreServer();
    if (endpoints == nullptr) GTEST_SKIP() << qaxoi::testing::StoreServerAbsence();
    store_ = endpoints->store;
    sparql_ = endpoints->sparql;
    char folder[] = "/tmp/qax-store-test-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    dir_ = folder;
    // Each test publishes under graphs of its own, new on every run.
    graphs_ = "http://qax.test/" + std::to_string(::getpid()) + "/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
  }
  void TearDown() override {
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  // Runs qax-host with `arguments` (none holds a quote) in the test's folder.
  Result Run(const std::vector<std::string>& arguments) {
    std::string command =
        "cd '" + dir_ + "' && " + std::string(std::getenv("QAX_BIN_DIR")) + "/qax-host </dev/null";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    const int status = std::system((command + " >out 2>err").c_str());
    return Result{WEXITSTATUS(status), ReadFile(dir_ + "/out"), ReadFile(dir_ + "/err")};
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // pingu.grp: the README's penguin with its nested place.
  void SavePenguin(const std::string& name = "pingu.grp", const std::string& penguin = "Pingu") {
    const Result saved = Run(
        {"save", "zoo:Penguin", name, "name=" + penguin, "legs=2", "habitat.placeName=Ross Sea"});
    ASSERT_EQ(0, saved.exitCode) << saved.err;
  }
  // The statements of `graph` as a table, sorted by the store.
  Result Statements(const std::string& graph) {
    return Run({"query", "--sparql", sparql_,
                "SELECT ?p ?o WHERE { GRAPH <" + graph +
                    "> { ?s ?p ?o FILTER isIRI(?s) } } ORDER BY ?p ?o"});
  }

  std::string store_, sparql_, dir_, graphs_;
};

TEST_F(StoreCommands, PublishedGroupsAreQueriedBackAndReplacedWhole) {
  SavePenguin();
  const Result published = Run({"publish", "pingu.grp", "--store", store_});
  EXPECT_EQ(0, published.exitCode) << published.err;
  EXPECT_EQ("", published.out);
  EXPECT_EQ("qax-host: published 1 item of pingu.grp as the graph <urn:qax-host:group:pingu.grp>\n",
            published.err);
  // The store names blank nodes as it likes: each label is shown as "_:".
  Result table = Statements("urn:qax-host:group:pingu.grp");
  EXPECT_EQ(0, table.exitCode) << table.err;
  for (std::size_t at = table.out.find("_:"); at != std::string::npos;
       at = table.out.find("_:", at + 2)) {
    table.out.erase(at + 2, table.out.find('\n', at) - at - 2);
  }
  EXPECT_EQ(
      "?p                                                 ?o\n"
      "<http://example.org/zoo#habitat>                   _:\n"
      "<http://example.org/zoo#legs>                      "
      "\"2\"^^<http://www.w3.org/2001/XMLSchema#integer>\n"
      "<http://example.org/zoo#name>                      \"Pingu\"\n"
      "<http://www.w3.org/1999/02/22-rdf-syntax-ns#type>  <http://example.org/zoo#Penguin>\n",
      table.out);

  // Published again with another name: the graph holds the new items alone.
  SavePenguin("pingu.grp", "Pongo");
  ASSERT_EQ(0, Run({"publish", "pingu.grp", "--store", store_}).exitCode);
  EXPECT_EQ(
      "?n\n\"6\"^^<http://www.w3.org/2001/XMLSchema#integer>\n",
      Run({"query", "--sparql", sparql_,
           "SELECT (COUNT(*) AS ?n) WHERE { GRAPH <urn:qax-host:group:pingu.grp> { ?s ?p ?o } }"})
          .out);
  const Result names = Run({"query", "--sparql", sparql_,
                            "SELECT ?name WHERE { GRAPH <urn:qax-host:group:pingu.grp> { ?s "
                            "<http://example.org/zoo#name> ?name } }"});
  EXPECT_EQ("?name\n\"Pongo\"\n", names.out);

  // Through the update endpoint: one update request replaces the graph.
  SavePenguin("pingu.grp", "Pinga");
  ASSERT_EQ(0, Run({"publish", "pingu.grp", "--store", store_, "--sparql", sparql_}).exitCode);
  EXPECT_EQ("?name\n\"Pinga\"\n",
            Run({"query", "--sparql", sparql_,
                 "SELECT ?name WHERE { GRAPH <urn:qax-host:group:pingu.grp> { ?s "
                 "<http://example.org/zoo#name> ?name } }"})
                .out);

  const Result json =
      Run({"publish", "pingu.grp", "--store", store_, "--graph", graphs_ + "g", "--json"});
  ASSERT_EQ(0, json.exitCode) << json.err;
  EXPECT_EQ(nlohmann::json::parse(json.out),
            nlohmann::json(
                {{"graph", graphs_ + "g"}, {"store", store_}, {"items", 1}, {"version", nullptr}}));
}

TEST_F(StoreCommands, VersionedPublishesReplaceOnlyTheVersionTheyExpect) {
  SavePenguin();
  const std::string graph = graphs_ + "versioned";
  struct Row {
    std::string expected;
    int exitCode;
    std::string err;
  };
  const std::string refused = "qax-host: the graph <" + graph + "> is at ";
  const Row rows[] = {
      {"1", 1,
       refused + "no version, not version 1: nothing published (read it again, then publish with "
                 "--if-version 0)\n"},
      {"0", 0,
       "qax-host: published 1 item of pingu.grp as the graph <" + graph + "> at version 1\n"},
      {"0", 1,
       refused + "version 1, not version 0: nothing published (read it again, then publish with "
                 "--if-version 1)\n"},
      {"1", 0,
       "qax-host: published 1 item of pingu.grp as the graph <" + graph + "> at version 2\n"},
      {"1", 1,
       refused + "version 2, not version 1: nothing published (read it again, then publish with "
                 "--if-version 2)\n"},
      {"7", 1,
       refused + "version 2, not version 7: nothing published (read it again, then publish with "
                 "--if-version 2)\n"},
  };
  for (const Row& row : rows) {
    const Result result = Run({"publish", "pingu.grp", "--store", store_, "--sparql", sparql_,
                               "--graph", graph, "--if-version", row.expected});
    EXPECT_EQ(row.exitCode, result.exitCode) << row.expected;
    EXPECT_EQ(row.err, result.err) << row.expected;
  }
  // The graph holds the item's six statements once, the version it reached
  // and the token of the publish that won.
  const Result version =
      Run({"query", "--sparql", sparql_,
           "SELECT (COUNT(*) AS ?n) WHERE { GRAPH <" + graph + "> { ?s ?p ?o } }"});
  EXPECT_EQ("?n\n\"8\"^^<http://www.w3.org/2001/XMLSchema#integer>\n", version.out);
}

TEST_F(StoreCommands, UnpublishRemovesAGraphAndSaysWhenThereIsNone) {
  SavePenguin();
  const std::string graph = graphs_ + "gone";
  ASSERT_EQ(0, Run({"publish", "pingu.grp", "--store", store_, "--graph", graph}).exitCode);
  const Result removed = Run({"unpublish", "--store", store_, "--graph", graph});
  EXPECT_EQ(0, removed.exitCode);
  EXPECT_EQ("qax-host: removed the graph <" + graph + ">\n", removed.err);
  const Result again = Run({"unpublish", "--store", store_ + "?graph-uri=" + graph});
  EXPECT_EQ(1, again.exitCode);
  EXPECT_NE(std::string::npos, again.err.find(": the store has no graph <" + graph + ">\n"))
      << again.err;
}

TEST_F(StoreCommands, VocabulariesAndValidationDataLoadFromTheStore) {
  Write("zoo.ttl",
        "@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
        "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
        "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n"
        "@prefix shop: <http://e.org/shop#> .\n"
        "shop:Order a owl:Class .\n"
        "shop:year a owl:DatatypeProperty ; rdfs:domain shop:Order ; rdfs:range xsd:gYear .\n");
  const std::string vocabulary = graphs_ + "vocabulary";
  // The vocabulary goes into the store as a group would: a plain PUT, by
  // curl, so that this test does not lean on the client it tests.
  ASSERT_EQ(0, std::system(("curl -sf -X PUT -H 'Content-Type: text/turtle' --data-binary @" +
                            dir_ + "/zoo.ttl '" + store_ + "?graph=" + vocabulary + "' >/dev/null")
                               .c_str()));
  const std::string url = store_ + "?graph=" + vocabulary;
  const Result fromStore = Run({"--ontology", url, "links", "shop:Order"});
  const Result fromFile = Run({"--ontology", "zoo.ttl", "links", "shop:Order"});
  EXPECT_EQ(0, fromStore.exitCode) << fromStore.err;
  EXPECT_EQ(fromFile.out, fromStore.out);

  Write("shapes.ttl",
        "@prefix sh: <http://www.w3.org/ns/shacl#> .\n@prefix shop: <http://e.org/shop#> .\n"
        "shop:OrderShape a sh:NodeShape ; sh:targetClass shop:Order ;\n"
        "  sh:property [ sh:path shop:year ; sh:minCount 1 ] .\n");
  ASSERT_EQ(0, Run({"--ontology", "zoo.ttl", "save", "shop:Order", "order.grp"}).exitCode);
  const std::string orders = graphs_ + "orders";
  ASSERT_EQ(0, Run({"--ontology", "zoo.ttl", "publish", "order.grp", "--store", store_, "--graph",
                    orders})
                   .exitCode);
  const Result report = Run({"validate", "--shapes", "shapes.ttl", store_ + "?graph=" + orders});
  EXPECT_EQ(1, report.exitCode) << report.err;
  EXPECT_EQ("Violation: <" + orders +
                "#channel-0> <http://e.org/shop#year>: fewer than 1 values\n"
                "does not conform: 1 result\n",
            report.out);
}

TEST_F(StoreCommands, QueriesPrintTablesBooleansAndJson) {
  SavePenguin();
  const std::string graph = graphs_ + "q";
  ASSERT_EQ(0, Run({"publish", "pingu.grp", "--store", store_, "--graph", graph}).exitCode);
  EXPECT_EQ("true\n",
            Run({"query", "--sparql", sparql_, "ASK { GRAPH <" + graph + "> { ?s ?p ?o } }"}).out);
  EXPECT_EQ("false\n", Run({"query", "--sparql", sparql_,
                            "ASK { GRAPH <" + graph + "> { ?s ?p \"Nobody\" } }"})
                           .out);
  const Result json =
      Run({"query", "--json", "--sparql", sparql_,
           "SELECT ?name ?none WHERE { GRAPH <" + graph +
               "> { ?s <http://example.org/zoo#name> ?name OPTIONAL { ?s <urn:none> ?none } } }"});
  ASSERT_EQ(0, json.exitCode) << json.err;
  EXPECT_EQ(nlohmann::json::parse(json.out),
            nlohmann::json::parse(R"({"head": {"vars": ["name", "none"]},
              "results": {"bindings": [{"name": {"type": "literal", "value": "Pingu"}}]}})"));
}

TEST_F(StoreCommands, CommandLinesThatCannotWorkAreRefusedBeforeAnythingIsSent) {
  SavePenguin();
  struct Row {
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::string usage = " (see: qax-host --help)\n";
  const Row rows[] = {
      {{"publish", "pingu.grp"},
       "qax-host: publish needs --store URL, the store's Graph Store Protocol endpoint" + usage},
      {{"publish", "pingu.grp", "--store", store_, "--if-version", "1"},
       "qax-host: --if-version needs --sparql URL, the store's SPARQL update endpoint" + usage},
      {{"publish", "pingu.grp", "--store", store_, "--sparql", sparql_, "--if-version", "-1"},
       "qax-host: --if-version: '-1' is no version (a whole number, 0 for none)" + usage},
      {{"publish", "pingu.grp", "--store", "ftp://127.0.0.1/x"},
       "qax-host: --store: 'ftp://127.0.0.1/x' is no http or https URL" + usage},
      {{"publish", "pingu.grp", "--store", "http://me:secret@127.0.0.1/x"},
       "qax-host: --store: http://127.0.0.1/x: credentials do not go in the URL (give them in a "
       ".netrc file or the environment)" +
           usage},
      {{"publish", "pingu.grp", "--store", store_ + "?graph=urn:a", "--graph", "urn:b"},
       "qax-host: --store: the store URL names the graph <urn:a>, and the graph given is <urn:b>" +
           usage},
      {{"publish", "-", "--store", store_},
       "qax-host: a group read from standard input needs --graph IRI" + usage},
      {{"unpublish", "--store", store_},
       "qax-host: --store: " + store_ + ": no graph named (give one)" + usage},
      {{"query", "ASK {}"},
       "qax-host: query needs --sparql URL, the store's SPARQL query endpoint" + usage},
      {{"query", "--sparql", sparql_, "--timeout", "0", "ASK {}"},
       "qax-host: --timeout: '0' is no number of seconds from 0.001 to 86400" + usage},
      {{"export", "zoo:Penguin", "--store", store_},
       "qax-host: --store is no option of export (publish and unpublish take it)" + usage},
  };
  for (const Row& row : rows) {
    const Result result = Run(row.arguments);
    EXPECT_EQ(2, result.exitCode) << row.err;
    EXPECT_EQ(row.err, result.err);
    EXPECT_EQ("", result.out);
  }
}

}  // namespace
